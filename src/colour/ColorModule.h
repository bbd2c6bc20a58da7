#pragma once
// The colour module: reference tables, conversions, differences, appearance,
// resampling, integration, densities and light-source metrics. Callers include
// this one header; each topic keeps its declarations in its own header below.
#include "colour/ColorTables.h"
#include "colour/Conversions.h"
#include "colour/ColourDifference.h"
#include "colour/Ciecam02.h"
#include "colour/RgbSpaces.h"
#include "colour/LightMetrics.h"
#include "colour/Resampling.h"
#include "colour/Integration.h"
