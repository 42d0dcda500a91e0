#pragma once

#include <QFont>
#include <QStringList>
#include <memory>

class QTranslator;

namespace kiro::ui {

// The CJK faces for the language's script, the first choice first. Han characters differ in
// shape between them, so a Chinese text drawn with the Japanese face reads as foreign.
QStringList LanguageFaces(int language);

// What Qt draws in the run's language once the golfer has chosen it: its own texts (the save
// dialog, the buttons of the boxes) and the face of every window. Undone when it goes, so the
// next run in the same process starts from the system's look.
class CLanguageLook {
public:
    CLanguageLook();
    ~CLanguageLook();
    CLanguageLook(const CLanguageLook&) = delete;
    CLanguageLook& operator=(const CLanguageLook&) = delete;

    // Installs Qt's translation for the language, if it has one, and sets the application
    // font's faces; English keeps the system's font and Qt's own texts.
    void Apply(int language);

private:
    void Undo();

    QFont m_systemFont;
    std::unique_ptr<QTranslator> m_pTranslator;
};

}  // namespace kiro::ui
