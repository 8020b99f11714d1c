#include "Naming.h"

namespace lumojson {

// The name lines in the form the host reports names: "lgn" and "lyn" after the selection.
void SendGroupName(TJGdata& d, int lgrp, const std::u16string& name) {
    d.S_LGrp(lgrp);
    d.SendMem(u"lgn" + name);
}

void SendLayerName(TJGdata& d, int lgrp, int lay, const std::u16string& name) {
    d.S_LGrp(lgrp);
    d.S_Lay(lay);
    d.SendMem(u"lyn" + name);
}

}  // namespace lumojson
