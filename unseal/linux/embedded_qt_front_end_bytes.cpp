// The Qt front end's shared object, included byte for byte. The build passes its path.
#ifndef KTF_QT_FRONT_END_FILE
#error "KTF_QT_FRONT_END_FILE must name the Qt front end's shared object"
#endif

__asm__(".section .rodata\n"
        ".global ktf_qt_front_end_begin\n"
        ".hidden ktf_qt_front_end_begin\n"
        ".global ktf_qt_front_end_end\n"
        ".hidden ktf_qt_front_end_end\n"
        ".balign 16\n"
        "ktf_qt_front_end_begin:\n"
        ".incbin \"" KTF_QT_FRONT_END_FILE "\"\n"
        "ktf_qt_front_end_end:\n"
        ".previous\n");
