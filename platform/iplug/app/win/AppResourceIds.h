#pragma once

// What the program's resource script and the Windows shell agree on: the numbers of the icon,
// the menu with its commands, the accelerators and the Preferences dialog with its controls.
// Plain defines, as the resource compiler reads this file too.

#define IDI_APP_ICON 1
#define IDR_APP_MENU 100
#define IDR_APP_ACCELERATORS 101

#define IDM_PREFERENCES 1001
#define IDM_QUIT 1002
#define IDM_READ_MANUAL 1003
#define IDM_ABOUT 1004

#define IDD_PREFERENCES 200
#define IDC_APPLY 201
#define IDC_AUDIO_API 210
#define IDC_INPUT_DEVICE 211
#define IDC_OUTPUT_DEVICE 212
#define IDC_INPUT_1 213
#define IDC_INPUT_2 214
#define IDC_INPUT_3 215
#define IDC_INPUT_4 216
#define IDC_OUTPUT_1 217
#define IDC_OUTPUT_2 218
#define IDC_SAMPLE_RATE 219
#define IDC_BUFFER_SIZE 220
#define IDC_MIDI_INPUT 230
#define IDC_MIDI_INPUT_CHANNEL 231
#define IDC_MIDI_OUTPUT 232
#define IDC_MIDI_OUTPUT_CHANNEL 233
