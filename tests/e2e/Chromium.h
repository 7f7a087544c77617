#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb::e2e {

// Headless Chromium from the distribution, alone: no network of its own, a
// fresh profile. Empty when it is not installed.
QString FindChromium();

// The page's document after its scripts ran (--dump-dom); empty when the
// browser failed, with its error output in failure.
QString DumpDom(const QString& chromium, const QString& htmlFile, QString* failure = nullptr);

// A picture of the page at the given size; false with Chromium's error output
// in failure when none was taken.
bool Screenshot(const QString& chromium, const QString& htmlFile, const QString& picture, int width,
                int height, QString* failure = nullptr);

}  // namespace tarvolaqb::e2e
