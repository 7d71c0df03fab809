#pragma once
// The About box's dialog and controls, shared by its resource script and its code.
#define QEL_ABOUT_DIALOG 100
#define QEL_ABOUT_NAME 101
#define QEL_ABOUT_VERSION 102
#define QEL_ABOUT_DESCRIPTION 103
