#pragma once
// What a simulated instrument is set to look at, by the simulators' numbers:
// one list for every test that points one somewhere.
enum SimTarget { kNothing = 0, kWhiteTile = 1, kLightBox = 2, kSample = 3, kLightSource = 4, kDisplay = 5 };
