/*
 * Numeric ids that tie the dialog template to the launcher's code: the icon and dialog resources,
 * then one id per field, button and tab control. The resource script and the code both use these
 * values, so a changed id must change in both places.
 */
#pragma once
// Identifiers shared by the dialog resource and the launcher's code.

#define IDI_LAUNCHER 1
#define IDD_LAUNCHER 100

// The control ids run without gaps from 1001 to 1042, below the 1100 block used by the page
// labels, so the two ranges cannot clash.
#define IDC_GAME 1001
#define IDC_BROWSE 1002
#define IDC_STATUS 1003
#define IDC_MODE 1004
#define IDC_FULLSCREEN 1005
#define IDC_INTEGER 1006
#define IDC_BORDERS 1007
#define IDC_SAVE 1008
#define IDC_SKIPINTRO 1009
#define IDC_SPEED 1010
#define IDC_LEVEL 1011
#define IDC_SOLVE 1012
#define IDC_TABS 1013
#define IDC_SOUND_VOLUME 1014
#define IDC_MUSIC_VOLUME 1015
#define IDC_SCROLL_SPEED 1016
#define IDC_OPPONENT1 1017
#define IDC_OPPONENT2 1018
#define IDC_OPPONENT3 1019
#define IDC_MAX_ZORBIT 1020
#define IDC_RES 1021
#define IDC_SCALE 1022
#define IDC_MENU 1023
#define IDC_CAM 1024
#define IDC_QUIT 1025
#define IDC_SHOT 1026
#define IDC_SHOT_AT 1027
#define IDC_SCRIPT 1028
#define IDC_RECORD 1029
#define IDC_REPLAY 1030
#define IDC_MUSIC 1031
#define IDC_SOUND 1032
#define IDC_HEADLESS 1033
#define IDC_BACKGROUND 1034
#define IDC_GRUNTS 1035
#define IDC_GALLERY 1036
#define IDC_PASS_DISPLAY 1037
#define IDC_VOICE_VOLUME 1038
#define IDC_NAME 1039
#define IDC_PORT 1040
#define IDC_HOST 1041
#define IDC_JOIN 1042

// The labels of the pages are numbered 1100 to 1128.
