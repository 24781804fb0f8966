#include "EditorCommand.h"

namespace plughost {

// The editor's window layer is X11's; a Windows build has no editor to show.
int RunEditorCommand(const Command&, std::ostream&, std::ostream& err) {
  err << "plughost: the editor command is not available in this build (no window layer)\n";
  return 1;
}

} // namespace plughost
