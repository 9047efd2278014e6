/*
 * ktfengine: the Keytwine cipher engine.
 *
 * A flat C interface over one static engine instance per process. Integers are 32-bit, strings are
 * zero-terminated byte strings. A returned string points into a static buffer of the library that
 * stays valid until the same export runs again; copy it, never free it. Calls are expected from one
 * thread, one at a time.
 */
#ifndef KTFENGINE_H
#define KTFENGINE_H

#if defined(KTFENGINE_STATIC)
/* The engine compiled into the program that calls it. */
#define KTF_API
#elif defined(_WIN32)
#if defined(KTFENGINE_BUILD)
#define KTF_API __declspec(dllexport)
#else
#define KTF_API __declspec(dllimport)
#endif
#else
#define KTF_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The decryptor stub that a self-extracting job copies in front of its output, looked up by this name in
 * the current directory unless SetStubPath names another file. */
#define KTF_STUB_FILE_NAME "ktfunseal.exe"

/* Longest paths the jobs take, in bytes without the terminator: a source or encrypted file's path and a
 * plain output's path, and a self-extracting output's path. A longer one is refused (KTF_JOB_REFUSED). */
#define KTF_MAX_PATH_BYTES 259
#define KTF_MAX_EXTRACT_PATH_BYTES 255

/* Results of GoCipher and RtnCipher. Every result other than KTF_JOB_RUNNING ends the job. */
#define KTF_JOB_RUNNING 0 /* more work remains: call again with "" */
#define KTF_JOB_DONE 1    /* the job has finished */
/* Refused at the start call, nothing written: an encryption source that already ends in the level's
 * extension, a decryption source that ends in none, a path longer than the limits above; or a
 * continuation call with no job to continue. */
#define KTF_JOB_REFUSED (-1)
#define KTF_JOB_SOURCE_UNREADABLE (-2) /* the source could not be opened or read */
/* The output could not be created, written or closed, or a folder (or another item that is not a file)
 * holds its name; nothing of it is left and the source is kept. */
#define KTF_JOB_OUTPUT_UNWRITABLE (-3)
/* A self-extracting job found no readable stub file; for SealCipher also one that is empty, larger than 64 MiB
 * or not a regular file. Nothing was written. */
#define KTF_JOB_STUB_MISSING (-4)
/* Finished with the erase option: the output is complete and in place, but the source could not be
 * erased, or is a symbolic link, which is never erased (the file it points to would stay), or its path
 * no longer names the file that was read (replaced or moved while the job ran), which is never erased
 * either; the source is still there. Negative so that a caller that only knows KTF_JOB_DONE does not
 * take it for a clean end. */
#define KTF_JOB_SOURCE_KEPT (-5)
/* Results of the sealed jobs only (SealCipher, UnsealCipher); nothing of the output is left and the source is
 * kept. Not a sealed file this engine reads: another kind of file, a newer format version, or a key cost
 * outside the limits the engine takes. */
#define KTF_JOB_NOT_SEALED (-6)
/* The first chunk does not open: "wrong keys, or the file is damaged". Nothing was created. */
#define KTF_JOB_WRONG_KEYS (-7)
/* The keys are right but the file is damaged after its first chunk: changed, cut short or extended. */
#define KTF_JOB_DAMAGED (-8)
/* UnsealCipher only: a file (or another item) already has the restored name, which a sealed file's maker
 * chose; it is never replaced. Nothing was written. */
#define KTF_JOB_OUTPUT_EXISTS (-9)

/* ---- Setup and options ---- */

/* Resets keys, options, level, rate, processed bytes, the converted name, the stub path and the seal cost;
 * returns 0. */
KTF_API int ktfinit(void);
/* Stores up to 255 bytes as the theory password; returns 1 if it is non-empty, else 0. */
KTF_API int SetKey(const char* key);
/* Stores up to 255 bytes as the encryption keyword; returns 1 if it is non-empty, else 0. */
KTF_API int SetPass(const char* keyword);
/* Self-extracting option := (flag != 0); returns 1. */
KTF_API int SetExtract(int flag);
/* Erase-source option := (flag != 0); returns 1. */
KTF_API int SetErace(int flag);
/* Accepts 'F', '2' or '3' (low 8 bits) as the level; returns 1 if accepted, else 0. */
KTF_API int SetExType(int level);
/* The stub file the next self-extracting job copies (GoCipher's stub, or SealCipher's receiver program);
 * "" (or NULL) returns to KTF_STUB_FILE_NAME (KTF_SEALED_STUB_FILE_NAME for SealCipher) in the current
 * directory. Returns 1 if accepted, 0 if the path is longer than 259 bytes (the stub is unchanged). */
KTF_API int SetStubPath(const char* path);

/* ---- Getters ---- */

KTF_API int GetExtract(void); /* the self-extracting option, 0 or 1 */
KTF_API int GetErace(void);   /* the erase-source option, 0 or 1 */
KTF_API int GetExType(void);  /* the level code byte: 'F', '2' or '3' */
KTF_API int GetRate(void);    /* progress of the current or last job, 0 to 100 */
/* Bytes processed by the current or last job, saturated at 2147483647. */
KTF_API int GetProcBytes(void);
/* Bytes processed by the current or last job, full 64-bit count. */
KTF_API long long GetProcBytes64(void);
/* Output name (encryption) or restored name (decryption) without directory. */
KTF_API const char* GetConvName(void);
/* The text "Ver1.09". */
KTF_API const char* GetVer(void);

/* ---- Jobs ---- */

/* Starts an encryption job with a source path, continues it with "". Returns a KTF_JOB_ code. */
KTF_API int GoCipher(const char* path);
/* Starts a decryption job with an encrypted file's path, continues it with "". The integer is
 * ignored. Returns a KTF_JOB_ code. */
KTF_API int RtnCipher(const char* path, int unused);
/* What callers pass as that integer: KTF_RTN_START with the path that starts a job, KTF_RTN_CONTINUE
 * with "". */
enum { KTF_RTN_START = 8, KTF_RTN_CONTINUE = 0 };

/* ---- Sealed files (level 4, ".KT4"): authenticated encryption under a key derived from both keys ----
 * SetExType, GoCipher and RtnCipher do not take this level; these exports do. Both jobs use the keys and the
 * erase-source option set above and report through GetRate, GetProcBytes, GetProcBytes64 and GetConvName. */

#define KTF_LEVEL_SEALED '4'
#define KTF_SEALED_EXTENSION ".KT4"
/* The receiver program that a self-extracting sealed job copies in front of its output (in the place of
 * KTF_STUB_FILE_NAME, and named by SetStubPath alike), for Windows and Linux receivers alike. */
#define KTF_SEALED_STUB_FILE_NAME "ktfunseal4.exe"

/* Key derivation cost of the next sealed encryptions: Argon2id passes and memory in KiB. 0, 0 returns to the
 * default. Returns 1 if accepted, 0 if outside the limits a reader takes (the cost is then unchanged). */
KTF_API int SetSealCost(int opsLimit, int memKiB);
/* Writes the current cost to the non-null pointers; returns 1. */
KTF_API int GetSealCost(int* opsLimit, int* memKiB);
/* Starts a sealed encryption of a source path, continues it with "". The output is a new file beside the
 * source with a random name ending in ".KT4", which GetConvName returns after the start call; it never
 * replaces a file. With the self-extracting option the output is a program ending in ".KT4.exe": the receiver
 * program (see SetStubPath), the sealed file, and a trailer of 24 bytes that locates it (docs/SEALED_FORMAT.md).
 * Refused (no file touched) when a key is empty, the source's name already ends in ".KT4" or the path is longer
 * than 259 bytes; KTF_JOB_STUB_MISSING when the receiver program is unusable. Returns a KTF_JOB_ code. */
KTF_API int SealCipher(const char* path);
/* Starts the decryption of a sealed file (recognised by its header, whatever its name) or of a self-extracting
 * sealed file (recognised by a trailer that locates a sealed header; it is read, never run), continues it
 * with "".
 * The start call derives the key and opens the first chunk before anything is created; GetConvName then
 * returns the restored name. The output is kept only once the final chunk has opened. Returns a KTF_JOB_
 * code. */
KTF_API int UnsealCipher(const char* path);

/* ---- One-byte ways; each returns the transformed byte (0..255) and advances the theory cursor ---- */

KTF_API int CipherWay(int byte);
KTF_API int RCipherWay(int byte);
KTF_API int KtfWayA(int byte);
KTF_API int RKtfWayA(int byte);
KTF_API int KtfWayB(int byte);
KTF_API int RKtfWayB(int byte);
/* The way (0..3) the combined ways would pick at the cursor; normalises the cursor, does not advance. */
KTF_API int KtfWaySel(void);
KTF_API int KtfWayCom(int byte);
KTF_API int RKtfWayCom(int byte);

/* ---- Name and text scramblers ---- */

/* The name scramble of one character (low 8 bits); the step advances on letters and digits. The jobs'
 * name walks and EncryptFileName use the same step: each sets it to 0 and leaves it where its name ends. */
KTF_API int Xfar2(int c);
KTF_API int RXfar2(int c);
/* Sets the name scramble's step to 0. */
KTF_API void Xfar2ini(void);
/* Additive text scramble; returns a static buffer holding the result (input cut at 255 bytes). */
KTF_API const char* Xfar1(const char* text);
KTF_API const char* RXfar1(const char* text);
/* Keyed alphanumeric shift by the theory password; returns a static buffer (input cut at 255 bytes).
 * With no theory password the text is returned unchanged. */
KTF_API const char* XfarW(const char* text);
KTF_API const char* RXfarW(const char* text);
/* The character reached from c by n places on the ring A-Z a-z 0-9, or c if it is not on it. */
KTF_API int DataPosCnv(int c, int n);
/* 1 for A-Z, 2 for a-z, 3 for 0-9, 0 otherwise (the value is read as a signed byte). */
KTF_API int IsDataRange(int c);
/* -1 if the two bytes at pair form a Shift_JIS double-byte character, else 0. */
KTF_API int IsKanji(const char* pair);
/* Restores a scrambled name in place, walking it with the step of Xfar2 and RXfar2 (at most 259 bytes are
 * looked at, a text without a terminator among them taken as those bytes); returns the level code if the
 * text still ends with the current level's extension and was left unchanged, else 0. */
KTF_API int EncryptFileName(char* text);

/* Shows a message with an OK button (standard error on POSIX); returns the button pressed (1 = OK). */
KTF_API int ShowMsg(const char* text, const char* caption);

#ifdef __cplusplus
}
#endif

#endif /* KTFENGINE_H */
