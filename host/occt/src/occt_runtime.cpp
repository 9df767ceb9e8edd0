#include "occt_runtime.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

namespace host::occt {

void silenceOcctConsole() {
  static std::once_flag once;
  std::call_once(once, [] {
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    messenger->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  });
}

std::mutex& stepTranslationMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace host::occt
