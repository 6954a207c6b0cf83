/*
 * Fixed lookup tables from host key values to X keysyms, which the three functions search
 * linearly. keysym_for_key_code and keysym_for_system_key return the first entry whose key
 * matches, or nullopt when none does. modifier_keysyms hands out the modifier table itself, in the
 * order post_key presses the keys.
 */
#include "platform/x11_keysyms.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "platform/keyboard.h"

namespace glidemark::platform {
namespace {

struct CodeKeysym {
  std::uint16_t code;
  KeySym keysym;
};

// Virtual key codes (kVK_ANSI_* and kVK_*) of every key a chord can name. The codes follow the
// key positions of the ANSI layout; the keysyms are what those keys type on a US layout.
constexpr CodeKeysym kKeyCodes[] = {
    {0, XK_a},        {1, XK_s},          {2, XK_d},
    {3, XK_f},        {4, XK_h},          {5, XK_g},
    {6, XK_z},        {7, XK_x},          {8, XK_c},
    {9, XK_v},        {11, XK_b},         {12, XK_q},
    {13, XK_w},       {14, XK_e},         {15, XK_r},
    {16, XK_y},       {17, XK_t},         {18, XK_1},
    {19, XK_2},       {20, XK_3},         {21, XK_4},
    {22, XK_6},       {23, XK_5},         {24, XK_equal},
    {25, XK_9},       {26, XK_7},         {27, XK_minus},
    {28, XK_8},       {29, XK_0},         {30, XK_bracketright},
    {31, XK_o},       {32, XK_u},         {33, XK_bracketleft},
    {34, XK_i},       {35, XK_p},         {36, XK_Return},
    {37, XK_l},       {38, XK_j},         {39, XK_apostrophe},
    {40, XK_k},       {41, XK_semicolon}, {42, XK_backslash},
    {43, XK_comma},   {44, XK_slash},     {45, XK_n},
    {46, XK_m},       {47, XK_period},    {48, XK_Tab},
    {49, XK_space},   {50, XK_grave},     {51, XK_BackSpace},
    {53, XK_Escape},  {96, XK_F5},        {97, XK_F6},
    {98, XK_F7},      {99, XK_F3},        {100, XK_F8},
    {101, XK_F9},     {103, XK_F11},      {109, XK_F10},
    {111, XK_F12},    {115, XK_Home},     {116, XK_Prior},
    {117, XK_Delete}, {118, XK_F4},       {119, XK_End},
    {120, XK_F2},     {121, XK_Next},     {122, XK_F1},
    {123, XK_Left},   {124, XK_Right},    {125, XK_Down},
    {126, XK_Up},
};

// NX system-key types and the XF86 keysyms they post. The types are sparse, so a type in between,
// such as 5, finds no entry.
constexpr std::pair<int, KeySym> kSystemKeys[] = {
    {0, XF86XK_AudioRaiseVolume},  {1, XF86XK_AudioLowerVolume}, {2, XF86XK_MonBrightnessUp},
    {3, XF86XK_MonBrightnessDown}, {7, XF86XK_AudioMute},        {16, XF86XK_AudioPlay},
    {17, XF86XK_AudioNext},        {18, XF86XK_AudioPrev},
};

// Row order is the pressing order, and post_key's wanted list follows it; a flag with no row here
// presses no key.
constexpr std::array<ModifierKeysym, 4> kModifiers = {{
    {kFlagControl, XK_Control_L},
    {kFlagAlternate, XK_Alt_L},
    {kFlagShift, XK_Shift_L},
    {kFlagCommand, XK_Super_L},
}};

}  // namespace

// Codes absent from kKeyCodes, such as 10 or 76, give nullopt, which post_key turns into an error
// naming the code.
std::optional<KeySym> keysym_for_key_code(std::uint16_t key_code) {
  auto it = std::ranges::find(kKeyCodes, key_code, &CodeKeysym::code);
  if (it == std::end(kKeyCodes)) return std::nullopt;
  return it->keysym;
}

std::optional<KeySym> keysym_for_system_key(int key_type) {
  auto it = std::ranges::find(kSystemKeys, key_type, &std::pair<int, KeySym>::first);
  if (it == std::end(kSystemKeys)) return std::nullopt;
  return it->second;
}

// The span views the static array, so it stays valid for the life of the program.
std::span<const ModifierKeysym> modifier_keysyms() { return kModifiers; }

}  // namespace glidemark::platform
