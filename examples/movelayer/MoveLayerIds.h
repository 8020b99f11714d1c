// Identifiers of the example tool's dialog and its two lists, shared by the resource script and
// the code.
#pragma once

#define IDD_MOVELAYER 100
#define IDC_GROUPS 101
#define IDC_LAYERS 102
