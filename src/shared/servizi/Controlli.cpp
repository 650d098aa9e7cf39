/*
 * Checks identifiers by recomputing their check character from the other characters, and finds the
 * CIN of a number from tables the caller supplies. The checks trim their input and test its length
 * before they index it. ControllaPivaCf only picks the check by length. Weights sit in strings of
 * fixed-width entries, read by valoreTabella and cifraIn, and nothing is kept between calls.
 */
#include "shared/servizi/Controlli.h"

#include "shared/servizi/Formato.h"

namespace shared {

namespace {

const QString kAlfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
const QString kValoriDispari =
    QStringLiteral("010005070913151719210204182011030608121416102225242301000507091315171921");
const QString kValoriPari = QStringLiteral("000102030405060708091011121314151617181920212223242500010203040506070809");
const QString kLettereContainer = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// The values run from 10 to 38 without 11, 22 and 33, which as multiples of the modulus 11 would
// count as 0.
const QString kValoriContainer = QStringLiteral("1012131415161718192021232425262728293031323435363738");
// Letters that stand for the digits 0 to 9 of a fiscal code given to a homonym (omocodia).
const QString kLettereOmocodia = QStringLiteral("LMNPQRSTUV");

bool cifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int valoreCifra(QChar c) { return cifra(c) ? c.unicode() - '0' : 0; }

// Entry 2 of "010005" starts at offset 4 and reads "05", so 5.
int valoreTabella(const QString& tabella, qsizetype indice) { return tabella.mid(indice * 2, 2).toInt(); }

// The digit value of the character at 1-based `pos` of `testo`; 0 when missing or no digit.
int cifraIn(const QString& testo, qsizetype pos)
{
    return pos >= 1 && pos <= testo.size() ? valoreCifra(testo.at(pos - 1)) : 0;
}

} // namespace

QString ControllaPivaCf(const QString& codice)
{
    const QString t = codice.trimmed();
    if (t.size() == 11)
        return ControllaPiva(t);
    if (t.size() == 16)
        return ControllaCodFiscale(t);
    return QStringLiteral("!");
}

QString ControllaPiva(const QString& piva)
{
    // Eleven digits and nothing else: a sign, a separator or a blank makes it malformed.
    const QString t = piva.trimmed();
    if (t.size() != 11)
        return QStringLiteral("!");
    for (QChar c : t)
        if (!cifra(c))
            return QStringLiteral("!");
    int totale = 0;
    for (int i = 0; i < 10; i += 2)
        totale += valoreCifra(t.at(i));
    for (int i = 1; i < 10; i += 2) {
        const int doppio = valoreCifra(t.at(i)) * 2;
        totale += doppio < 10 ? doppio : doppio / 10 + doppio % 10;
    }
    // For 1234567890 the plain digits give 25 and the doubled ones 4 + 8 + 3 + 7 + 0 = 22; 47
    // leaves 7, so the check digit is 3. The outer % 10 turns 10 into 0.
    const int controllo = (10 - totale % 10) % 10;
    const QChar atteso = QLatin1Char(static_cast<char>('0' + controllo));
    return t.at(10) == atteso ? QString() : QString(atteso);
}

QString ControllaCodFiscale(const QString& codice)
{
    const QString t = codice.trimmed();
    if (t.size() != 16)
        return QStringLiteral("!");
    // Letters in 1-6, 9, 12, 16; digits (or their homocode letters) in 7, 8, 10, 11, 13-15.
    static const bool posizioneNumerica[16] = {false, false, false, false, false, false, true, true,
                                               false, true,  true,  false, true,  true,  true, false};
    for (int i = 0; i < 16; ++i) {
        const QChar c = t.at(i);
        if (posizioneNumerica[i] ? !(cifra(c) || kLettereOmocodia.contains(c)) : cifra(c))
            return QStringLiteral("!");
    }
    int totale = 0;
    for (int i = 0; i < 15; ++i) {
        // Lower case and signs are not in kAlfabeto, so they are refused here. Homocode letters
        // count with their own value, not that of the digit they replace.
        const qsizetype indice = kAlfabeto.indexOf(t.at(i), 0, Qt::CaseSensitive);
        if (indice < 0)
            return QStringLiteral("!");
        totale += (i % 2 == 0) ? valoreTabella(kValoriDispari, indice) : valoreTabella(kValoriPari, indice);
    }
    const QChar atteso = QLatin1Char(static_cast<char>('A' + totale % 26));
    return t.at(15) == atteso ? QString() : QString(atteso);
}

int ControllaContainer(const QString& sigla)
{
    const QString t = sigla.trimmed();
    if (t.size() != 11)
        return 4;
    // The serial number is six digits: signs, separators and blanks make it malformed.
    for (int i = 4; i < 10; ++i)
        if (!cifra(t.at(i)))
            return 2;
    if (!cifra(t.at(10)))
        return 3;
    const int scritto = valoreCifra(t.at(10));
    int totale = 0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype indice = kLettereContainer.indexOf(t.at(i), 0, Qt::CaseSensitive);
        if (indice < 0)
            return 1;
        totale += valoreTabella(kValoriContainer, indice) << i;
    }
    for (int i = 0; i < 6; ++i)
        totale += valoreCifra(t.at(4 + i)) << (i + 4);
    // AAAU123456 sums to 326 + 5136 = 5462, which leaves 6 over 11: a final 6 returns 0, a final 5
    // returns 16. A remainder of 10 is written as 0.
    const int resto = totale % 11 == 10 ? 0 : totale % 11;
    return resto == scritto ? 0 : 10 + resto;
}

Cin CalcolaCin(const QString& numero, const TabelleCin& tabelle)
{
    Cin cin;
    cin.NumeroCin = ZeriSinistra(numero, 8);
    auto somma = [&cin](const QString& pesi) {
        int totale = 0;
        for (int g = 1; g <= 3; ++g) {
            for (int p = 1; p <= 3; ++p) {
                const qsizetype pos = p + 3 * (g - 1);
                if (pos > cin.NumeroCin.size())
                    break;
                // Rows of pesi run from digit 9 down to 0: digit 3 in the second place of its
                // group gives d = 7 and reads character 17.
                const int d = 10 - cifraIn(cin.NumeroCin, pos);
                totale += cifraIn(pesi, 10 * (p - 1) + d);
            }
        }
        return totale;
    };
    const int prima = somma(tabelle.PesiCin1) % 3;
    const int seconda = somma(tabelle.PesiCin2) % 8 + 1;
    // The row (0 to 2) and the column (1 to 8) pick the letter: row 1, column 3 reads offset 10.
    // Past the end of the table mid gives an empty string.
    cin.CinRidazudeo = tabelle.LettereCin.mid(8 * prima + seconda - 1, 1);
    return cin;
}

} // namespace shared
