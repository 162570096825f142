#pragma once

#include <QValidator>

#include <memory>

namespace ui {

// The picture masks of the code fields, in the picture syntax of the original
// edit controls:
//   #  a digit                     ?  a letter
//   &  a letter, made upper case   ~  a letter, made lower case
//   @  any character               !  any character, made upper case
//   ;c the character c literally   *n the next item exactly n times
//   *  the next item any number of times
//   [...] optional                 {a,b,...} one of the alternatives
// Any other character is a literal, filled in when the user reaches it.
// "*10[!]" takes up to ten characters in upper case; "&&-###" a code such as
// "AB-123". An empty mask, or one that cannot be read, means no mask.
//
// As a validator it refuses what cannot become a match, applies the case
// changes and fills in a literal the user typed past ("123" + "4" in "###-###"
// gives "123-4"). Literals after the text are filled in by check(..., true),
// which MaskEdit calls while the user types forward.
class PictureMask : public QValidator {
    Q_OBJECT
public:
    enum class Match { Complete, Partial, Invalid };
    struct Result {
        Match match;
        QString text; // with case changes and literals applied
    };

    explicit PictureMask(const QString &mask = {}, QObject *parent = nullptr);
    ~PictureMask() override;

    void setMask(const QString &mask);
    const QString &mask() const { return m_mask; }
    // True when the mask was read (an empty mask is no mask, not an error).
    bool isValid() const { return m_mask.isEmpty() || m_program != nullptr; }
    bool hasMask() const { return m_program != nullptr; }

    Result check(const QString &text, bool fillTrailingLiterals = false) const;
    bool isComplete(const QString &text) const { return check(text).match == Match::Complete; }

    State validate(QString &input, int &pos) const override;

    struct Program;

private:
    QString m_mask;
    std::unique_ptr<Program> m_program;
};

} // namespace ui
