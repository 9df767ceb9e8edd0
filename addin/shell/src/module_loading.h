#pragma once

// What happens when the host loads the plug-in, before it is started: find the plug-in's own
// file, folder and resources, load the material database from the same folder and set the
// module-level state to its initial values. And the reverse when the host lets it go.

namespace vantor {

// Fills `current_file_path`, `current_dir`, `RESOURCES_DIR` and `materials` and resets the
// rest of the module-level state. A material database that cannot be loaded is reported in a
// message box and leaves `materials` null; loading goes on either way.
void load_addin_module();

// Forgets the material database and closes the library it came from.
void unload_addin_module();

}  // namespace vantor
