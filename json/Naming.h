// Naming a layer group or a layer in the answer: selects it and sends its name.
#pragma once

#include <string>

#include "lumo/Exchange.h"

namespace lumojson {

void SendGroupName(TJGdata& d, int lgrp, const std::u16string& name);
void SendLayerName(TJGdata& d, int lgrp, int lay, const std::u16string& name);

}  // namespace lumojson
