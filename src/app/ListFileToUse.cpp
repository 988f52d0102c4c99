#include "app/ListFileToUse.h"

#include "platform/FindKeySetting.h"
#include "store/ListSetting.h"

#include <cstdio>

namespace app {

QString ListFileToUse(const QString& namedList) {
    if (!namedList.isEmpty())
        return namedList;
    const store::ListSetting setting = store::ReadListSetting(platform::SettingsFilePath());
    if (!setting.problem.isEmpty())
        std::fprintf(stderr, "tarnwick: %s; the program's own list is used.\n",
                     qPrintable(setting.problem));
    return setting.path;
}

} // namespace app
