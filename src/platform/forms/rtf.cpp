/*
 * Turns a QTextDocument into RTF bytes and rebuilds one from them. `write` walks blocks and
 * fragments, reduces each run to a `Formato` and emits control words where that differs from the
 * run before. `read` hands the bytes to `Lettore`, which keeps one state per open brace group,
 * gathers text and inserts it through a cursor in that state's format. The reader stores font
 * names with `setFontName` and the writer fetches them with `fontName`, so the name survives the
 * round trip whatever family draws it. `write` ends with an extra line break that `read` removes,
 * so the two must change together.
 */
#include "platform/forms/rtf.h"

#include "platform/forms/application.h"
#include "platform/forms/kit_p.h"
#include "platform/os/codepage.h"

#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <cmath>
#include <map>
#include <vector>

namespace forms::rtf {

namespace {
// Carries the requested name inside the character format itself, so it stays with the run and
// `fontName` can give it back instead of the family it was mapped to.
constexpr int kNomeFont = QTextFormat::UserProperty + 1;
const char* const kNomeFontBase = "nomeFontBase";
} // namespace

void setFontName(QTextCharFormat& format, const QString& name)
{
    format.setFontFamilies(QStringList{familyOf(name)});
    format.setProperty(kNomeFont, name);
}

// Prefers the name stored by `setFontName`; a format with families only gives its first one, and a
// format with neither gives `base`.
QString fontName(const QTextCharFormat& format, const QString& base)
{
    const QString nome = format.stringProperty(kNomeFont);
    if (!nome.isEmpty())
        return nome;
    const QStringList famiglie = format.fontFamilies().toStringList();
    return famiglie.isEmpty() || famiglie.first().isEmpty() ? base : famiglie.first();
}

void setBaseFont(QTextDocument& document, const QString& name, double points)
{
    document.setDefaultFont(makeFont(name, points));
    document.setProperty(kNomeFontBase, name);
}

QString baseFontName(const QTextDocument& document)
{
    // A document that did not go through `setBaseFont` has no such property: the string is then
    // empty and the default font's family answers.
    const QString nome = document.property(kNomeFontBase).toString();
    return nome.isEmpty() ? document.defaultFont().family() : nome;
}

namespace {

// One run's formatting as the file can express it. The writer compares two of them to see whether
// new control words are due. In the reader the defaults are what the text starts from and what
// \plain returns to, the font aside: 24 half points, that is 12 pt, with every attribute off.
struct Formato {
    int font = 0;
    int mezziPunti = 24; // \fs: half points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const Formato&) const = default;
};

// A format without a size of its own reports 0, so the base font's size stands in.
double puntiDi(const QTextCharFormat& f, const QFont& base)
{
    return f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
}

void scriviTesto(QByteArray& out, const QString& testo)
{
    for (const QChar ch : testo) {
        const char16_t c = ch.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (c < 0x20) {
            continue; // no control characters in the text
        } else if (const int b = os::windows1252Byte(c); b >= 0) {
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
    }
}

} // namespace

QByteArray write(const QTextDocument& document)
{
    const QFont base = document.defaultFont();
    const QString nomeBase = baseFontName(document);
    QStringList fonts{nomeBase};
    // New names go to the end of the list, so numbers already written into the body stay valid.
    // Number 0 is the base font, the one \deff0 names.
    auto indiceFont = [&fonts](const QString& nome) {
        qsizetype i = fonts.indexOf(nome);
        if (i < 0) {
            fonts << nome;
            i = fonts.size() - 1;
        }
        return int(i);
    };

    // The body is built before the header, because the font table is complete only once every run
    // has been asked for its font.
    QByteArray corpo;
    // No run has font -1, so the first one differs and writes its format.
    Formato corrente{-1, -1};
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        if (b != document.begin())
            corpo += "\\par\r\n";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frammento = it.fragment();
            if (!frammento.isValid())
                continue;
            const QTextCharFormat f = frammento.charFormat();
            Formato nuovo;
            nuovo.font = indiceFont(fontName(f, nomeBase));
            // Rounded to whole half points: 9.75 pt gives 19.5, is written as \fs20 and comes back
            // as 10 pt.
            nuovo.mezziPunti = int(std::lround(puntiDi(f, base) * 2));
            nuovo.bold = f.fontWeight() > QFont::Normal;
            nuovo.italic = f.fontItalic();
            nuovo.underline = f.fontUnderline();
            nuovo.strike = f.fontStrikeOut();
            if (!(nuovo == corrente)) {
                // \plain clears the earlier attributes, so only those that are on need a word. The
                // space added last closes the final word: without it a run "5" after \fs24 would
                // read as \fs245.
                corpo += "\\plain\\f" + QByteArray::number(nuovo.font) + "\\fs" + QByteArray::number(nuovo.mezziPunti);
                if (nuovo.bold)
                    corpo += "\\b";
                if (nuovo.italic)
                    corpo += "\\i";
                if (nuovo.underline)
                    corpo += "\\ul";
                if (nuovo.strike)
                    corpo += "\\strike";
                corpo += ' ';
                corrente = nuovo;
            }
            scriviTesto(corpo, frammento.text());
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fmodern ";
        scriviTesto(out, fonts.at(i));
        out += ";}";
    }
    out += "}\r\n" + corpo + "\\par\r\n}\r\n";
    return out;
}

namespace {

// The reader: a walk over the bytes with a stack of group states.
class Lettore {
public:
    Lettore(const QByteArray& dati, QTextDocument& doc) : d_(dati), cursore_(&doc) {}

    void leggi()
    {
        // The bottom entry belongs to no brace and is not popped, so `pila.back()` stays valid
        // even when the data closes more groups than it opens.
        std::vector<Stato> pila{Stato{}};
        QString testo;
        // Sends the collected text out under the state it was collected in. It therefore has to
        // run before a group opens or closes and before a control word changes the format.
        auto scarica = [&] {
            if (testo.isEmpty())
                return;
            const Destinazione d = pila.back().destinazione;
            if (d == Destinazione::Fonts || d == Destinazione::Font)
                nomeFont_ += testo;
            else if (pila.back().destinazione == Destinazione::Testo)
                cursore_.insertText(testo, formato(pila.back().formato));
            testo.clear();
        };
        qsizetype i = 0;
        int saltaCaratteri = 0;
        while (i < d_.size()) {
            const char c = d_.at(i);
            if (c == '{') {
                scarica();
                pila.push_back(pila.back());
                if (pila.back().destinazione == Destinazione::Fonts)
                    pila.back().destinazione = Destinazione::Font;
                ++i;
                continue;
            }
            if (c == '}') {
                scarica();
                // Only a group directly inside the font table completes an entry; the text of a
                // group nested deeper still adds to that entry's name.
                if (pila.back().destinazione == Destinazione::Font && pila.size() >= 2 &&
                    pila.at(pila.size() - 2).destinazione == Destinazione::Fonts)
                    chiudiFont();
                if (pila.size() > 1)
                    pila.pop_back();
                ++i;
                continue;
            }
            // Raw line ends in the data are not text, so those `write` puts after \par add
            // nothing.
            if (c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            if (c != '\\') {
                if (saltaCaratteri > 0)
                    --saltaCaratteri;
                else
                    aggiungi(testo, pila.back(), carattere(uchar(c)));
                ++i;
                continue;
            }
            // A control symbol or word.
            ++i;
            if (i >= d_.size())
                break;
            const char s = d_.at(i);
            if (s == '\\' || s == '{' || s == '}') {
                aggiungi(testo, pila.back(), QChar(s));
                ++i;
                continue;
            }
            if (s == '\'') {
                const unsigned b = d_.mid(i + 1, 2).toUInt(nullptr, 16);
                // The quote and two hex digits. At the end of the data this may step past it,
                // which simply ends the loop.
                i += 3;
                if (saltaCaratteri > 0) {
                    --saltaCaratteri;
                    continue;
                }
                aggiungi(testo, pila.back(), carattere(uchar(b)));
                continue;
            }
            if (s == '*') {
                pila.back().destinazione = Destinazione::Salta;
                ++i;
                continue;
            }
            if (!std::isalpha(uchar(s))) {
                ++i; // another control symbol: passed over
                continue;
            }
            qsizetype j = i;
            while (j < d_.size() && std::isalpha(uchar(d_.at(j))))
                ++j;
            const QByteArray parola = d_.mid(i, j - i);
            qsizetype k = j;
            if (k < d_.size() && (d_.at(k) == '-' || std::isdigit(uchar(d_.at(k)))))
                ++k;
            while (k < d_.size() && std::isdigit(uchar(d_.at(k))))
                ++k;
            const bool conNumero = k > j;
            // A word without a number counts as 1, so \b switches bold on and \b0 off. In "\fs24
            // x" the word is "fs", the number 24, and the one space after it is a delimiter, not
            // text.
            const int numero = conNumero ? d_.mid(j, k - j).toInt() : 1;
            if (k < d_.size() && d_.at(k) == ' ')
                ++k;
            i = k;
            scarica();
            parolaDiControllo(parola, conNumero, numero, pila.back(), testo, saltaCaratteri);
        }
        scarica();
    }

private:
    enum class Destinazione { Testo, Fonts, Font, Salta };
    struct Stato {
        Destinazione destinazione = Destinazione::Testo;
        Formato formato;
        int uc = 1;
    };

    static QChar carattere(unsigned char b)
    {
        // Where the code page table gives 0, the byte's own value becomes the character.
        const char16_t c = os::windows1252Char(b);
        return QChar(c ? c : char16_t(b));
    }

    void aggiungi(QString& testo, const Stato& stato, QChar c)
    {
        if (stato.destinazione == Destinazione::Testo || stato.destinazione == Destinazione::Font)
            testo += c;
    }

    void chiudiFont()
    {
        QString nome = nomeFont_.trimmed();
        // The semicolon ends a table entry and is no part of the name: "Courier New;" is stored as
        // "Courier New".
        if (nome.endsWith(QLatin1Char(';')))
            nome.chop(1);
        fonts_[numeroFont_] = nome.trimmed();
        nomeFont_.clear();
    }

    void parolaDiControllo(const QByteArray& parola, bool conNumero, int n, Stato& st, QString& testo, int& salta)
    {
        Formato& f = st.formato;
        if (parola == "fonttbl") {
            st.destinazione = Destinazione::Fonts;
        } else if (parola == "colortbl" || parola == "stylesheet" || parola == "info" || parola == "pict" ||
                   parola == "header" || parola == "footer" || parola == "object") {
            // Groups nested in this one copy the destination, so their text is dropped too, until
            // the closing brace restores the outer one.
            st.destinazione = Destinazione::Salta;
        } else if (parola == "f") {
            // Inside the font table the number says which entry is being defined; elsewhere it
            // picks the font of the text that follows.
            if (st.destinazione == Destinazione::Font || st.destinazione == Destinazione::Fonts)
                numeroFont_ = n;
            else
                f.font = n;
        } else if (parola == "fs") {
            f.mezziPunti = conNumero && n > 0 ? n : 24;
        } else if (parola == "b") {
            f.bold = n != 0;
        } else if (parola == "i") {
            f.italic = n != 0;
        } else if (parola == "ul") {
            f.underline = n != 0;
        } else if (parola == "ulnone") {
            f.underline = false;
        } else if (parola == "strike") {
            f.strike = n != 0;
        } else if (parola == "plain") {
            // The font number outlives the reset; the size and the attributes do not.
            const int font = f.font;
            f = Formato{};
            f.font = font;
        } else if (parola == "par" || parola == "line") {
            if (st.destinazione == Destinazione::Testo)
                cursore_.insertBlock();
        } else if (parola == "tab") {
            aggiungi(testo, st, QLatin1Char('\t'));
        } else if (parola == "uc") {
            st.uc = n;
        } else if (parola == "u") {
            aggiungi(testo, st, QChar(char16_t(n < 0 ? n + 65536 : n)));
            salta = st.uc;
        }
    }

    QTextCharFormat formato(const Formato& f) const
    {
        QTextCharFormat c;
        const auto it = fonts_.find(f.font);
        // A number missing from the table sets no family, so the run shows in the document's base
        // font.
        if (it != fonts_.end() && !it->second.isEmpty())
            setFontName(c, it->second);
        c.setFontPointSize(f.mezziPunti / 2.0);
        c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        c.setFontItalic(f.italic);
        c.setFontUnderline(f.underline);
        c.setFontStrikeOut(f.strike);
        return c;
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray& d_;
    QTextCursor cursore_;
    std::map<int, QString> fonts_;
    QString nomeFont_;
    int numeroFont_ = 0;
};

} // namespace

bool read(const QByteArray& data, QTextDocument& document)
{
    if (!data.startsWith("{\\rtf"))
        return false;
    document.clear();
    Lettore(data, document).leggi();
    // The writer ends the text with a line break of its own.
    QTextBlock ultimo = document.lastBlock();
    // A block's length includes its separator, so 1 means an empty line. Deleting the character
    // before it joins it to the previous block: "a\par" gives "a" and an empty line, then "a"
    // alone. Just one such line goes, so blank lines the document really ended with survive, and a
    // document of a single block is left alone.
    if (ultimo.isValid() && ultimo.length() <= 1 && ultimo.previous().isValid()) {
        QTextCursor c(&document);
        c.movePosition(QTextCursor::End);
        c.deletePreviousChar();
    }
    return true;
}

} // namespace forms::rtf
