#include "Shared/Portable/Lines/FlattenLines.h"

#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <string>

AutoUString<UTF8> FlattenLines(UTF8Ref text) {
  std::string flattened;
  StringReceiver collector(flattened);
  LineFlattener flattener(ConstData(std::string_view(" ")), collector);
  LineMaker lines(flattener);
  DataReceiver::ReceiveAll(lines, text.AsData());
  return AutoUString<UTF8>(UTF8Ref(flattened));
}
