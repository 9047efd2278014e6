# bash completion for ktf: commands, options and their values, and files.
_ktf()
{
    local cur prev words cword
    if declare -F _init_completion >/dev/null 2>&1; then
        _init_completion || return
    else
        cur="${COMP_WORDS[COMP_CWORD]}"
        prev="${COMP_WORDS[COMP_CWORD - 1]}"
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    if ((cword == 1)); then
        mapfile -t COMPREPLY < <(compgen -W 'encrypt decrypt info --help --version' -- "$cur")
        return
    fi

    case "$prev" in
    -l | --level)
        mapfile -t COMPREPLY < <(compgen -W '1 2 3 4' -- "$cur")
        return
        ;;
    --keys-fd)
        mapfile -t COMPREPLY < <(compgen -W '3 4 5 6 7 8 9' -- "$cur")
        return
        ;;
    --keys-file | -o | --output)
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    esac

    local options
    case "${words[1]}" in
    encrypt)
        options='-l --level --sfx --sfx=windows --sfx=linux --keys-fd --keys-file --keys-env -f --force
                 --remove-source -r --recursive -q --quiet -o --output --help'
        ;;
    decrypt)
        options='-l --level --keys-fd --keys-file --keys-env -f --force --remove-source -r --recursive -q
                 --quiet -o --output --help'
        ;;
    *)
        options='--help'
        ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _ktf ktf
