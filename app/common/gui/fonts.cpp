#include "common/gui/fonts.h"

namespace {
constexpr int kDefaultPointSize = 8;
}

QFont DefaultFont()
{
    return QFont(QStringLiteral("Arial"), kDefaultPointSize);
}

QFont SmallFont()
{
    // 0.9 of the default size, as a whole point size.
    return QFont(QStringLiteral("Arial"), static_cast<int>(kDefaultPointSize * 0.9));
}
