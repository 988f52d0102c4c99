// The address that a URL bar text names when its link is opened.
#include "FuzzChecks.h"
#include "mainwindow/LinkText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzzing::Utf16Text(data, size);
    const QString url = mainwindow::UrlOfBarText(text);
    const qsizetype space = text.indexOf(u' ');
    if (space < 0) {
        fuzzing::Require(url == text, "a text without a space is its own address");
        return 0;
    }
    // The second field: from the first space to the next one, or to the end.
    const QStringView rest = QStringView(text).sliced(space + 1);
    const qsizetype nextSpace = rest.indexOf(u' ');
    fuzzing::Require(url == (nextSpace < 0 ? rest : rest.first(nextSpace)),
                     "the address is the field after the first space");
    return 0;
}
