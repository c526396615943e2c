// A FITS header as an ordered list of 80-character keyword cards, with the
// look-ups the image routines need. It holds either a header read from a
// file or the synthetic 13-key header of the finder chart.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class FitsHeader {
public:
    FitsHeader() = default;
    // Cards as read; each is padded or cut to 80 characters. An END card is
    // dropped (the header text adds its own).
    explicit FitsHeader(const QStringList& cards);

    const QStringList& cards() const { return cards_; }
    bool isEmpty() const { return cards_.isEmpty(); }
    int size() const { return int(cards_.size()); }

    // Index of the first card with this keyword (case-insensitive), or -1.
    int indexOf(const QString& key) const;
    bool contains(const QString& key) const { return indexOf(key) >= 0; }

    // The value of the first card with `key`: a quoted string without its
    // quotes and trailing blanks, otherwise the text before any comment,
    // trimmed. Nothing when the key is absent or has no value.
    std::optional<QString> value(const QString& key) const;
    // The value as a number (the FITS "D" exponent is accepted); nothing when
    // absent or not a number.
    std::optional<double> number(const QString& key) const;

    // Replaces the value of the first card with `key`, or appends a card.
    // Numbers are written with 17 significant digits.
    void setNumber(const QString& key, double value);
    void setString(const QString& key, const QString& value);

    // The header as one block of 80-character cards closed by an END card,
    // as wcslib reads it. Non-ASCII characters become '?'; a damaged card
    // becomes blanks: a value card with a keyword of other characters than
    // A-Z, 0-9, "-" and "_" or a value that is no closed string, logical,
    // number or complex number, or a card without "= " that is no COMMENT,
    // HISTORY or blank-keyword card.
    QByteArray text() const;

    // One card a line, without an END card (the header display).
    QString displayText() const;

    // Formats one card: keyword padded to 8, "= ", value right-aligned in
    // 20 columns (strings quoted and left-aligned), cut to 80 characters.
    static QString numberCard(const QString& key, double value);
    // An integer value (NAXIS, NAXISn), written without a decimal point.
    static QString integerCard(const QString& key, long long value);
    static QString stringCard(const QString& key, const QString& value);

private:
    void setCard(const QString& key, const QString& card);
    QStringList cards_;
};
