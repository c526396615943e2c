#include "analysis/gui/scrollanalyzer.h"

Analyzer::Analyzer(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(640, 400);
}

ScrollAnalyzer::ScrollAnalyzer(QWidget* parent)
    : QScrollArea(parent)
    , w(new Analyzer)
{
    setWidget(w);
}
