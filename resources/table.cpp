/*
 * Gathers the resource parts into one table, built on the first Table() call and kept until the
 * program exits, so the pointer Register() passes on stays valid.
 */
#include "resources/icon_data.h"
#include "resources/resources.h"

namespace resources {

const win::ResourceTable& Table() {
    static const win::ResourceTable table = [] {
        win::ResourceTable t;
        t.strings = Strings();
        t.menus = Menus();
        t.accelerators = Accelerators();
        t.dialogs = Dialogs();
        t.icons = Icons();
        t.version = Version();
        return t;
    }();
    return table;
}

void Register() { win::RegisterResources(&Table()); }

std::vector<win::IconResource> Icons() {
    // The About box names the first group as "#128".
    return {{128, IconImages128()}, {129, IconImages129()}};
}

}  // namespace resources
