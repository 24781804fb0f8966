#pragma once

#include "iplug/IPlugConfig.h"

// Everything that identifies the product to the framework and to hosts.
inline constexpr iplug::Config kBrindlewickConfig{
    .paramCount = 26,
    .presetCount = 1,
    .channelIOs = "1-1 1.1-1 1.2-1 1.2-2 2.1-1 2.1-2 2-2 2.2-2",
    .pluginName = "Brindlewick",
    .productName = "Brindlewick",
    .mfrName = "QuillfenDSP",
    .vendorVersion = 0x00010000, // 1.0.0
    .uniqueId = iplug::FourCharCode("E86U"),
    .mfrId = iplug::FourCharCode("Qorv"),
    .latency = 0,
    .receivesMidi = false,
    .sendsMidi = false,
    .mpe = false,
    .stateChunks = false, // the state is the parameter values alone
    .pluginType = 0,      // audio effect
    .hasEditor = true,
    .editorWidth = 800,
    .editorHeight = 534,
    .editorMinWidth = 400,
    .editorMaxWidth = 1600,
    .editorMinHeight = 267,
    .editorMaxHeight = 1068,
    .hostCanResizeEditor = false,
    .bundleId = "",
};

// The maker's web address, which the editor's link opens.
inline constexpr const char* kBrindlewickWebAddress = "https://www.quillfendsp.com";
