// Identifiers of the decryptor's Windows resources and controls.
#pragma once

#define IDS_CLASS_NAME 109
#define IDM_MAIN 109
#define IDA_MAIN 109
#define IDI_LARGE 107
#define IDI_SMALL 108

#define IDM_ABOUT 104
#define IDM_EXIT 105

#define IDD_PROGRESS 129
#define IDD_COMPLETION 103

#define IDC_FIRST_BOX 1000
#define IDC_RESTORED_PATH 1002
#define IDC_PERCENT 1003
