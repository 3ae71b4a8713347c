#pragma once
// Identifiers of the setup's resources, shared by the resource script and
// the program.

#define IDI_SETUP 1
#define IDD_SETUP 100

#define IDC_GAME 1001
#define IDC_BROWSE 1002
#define IDC_STATUS 1003
#define IDC_PLACE 1004
#define IDC_DESKTOP 1005
#define IDC_UNINSTALL 1006

#define IDR_ENGINE 2000
#define IDR_LAUNCHER 2001
#define IDR_LICENSE 2002
#define IDR_NOTICE 2003
#define IDR_THIRD_PARTY 2004
