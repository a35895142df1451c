#include "Shared/Portable/Codecs/FilterToString.h"

#include "Shared/Portable/Codecs/DataFilterer.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Text/TextEncodingDataLabeller.h"
#include "Shared/Portable/Text/UStringBuilder.h"

std::string FilterToStdString(ConstData range, DataFilter& filter) {
  std::string result;
  StringReceiver receiver(result);
  ReceiveAllFiltered(receiver, range, filter);
  return result;
}

AutoUString<UTF8> FilterToUTF8Text(ConstData range, DataFilter& filter) {
  UStringBuilder<UTF8> builder;
  TextEncodingDataLabeller<UTF8> labeller(&builder);
  ReceiveAllFiltered(labeller, range, filter);
  return builder.Take();
}
