#pragma once
// Header of a model: boxes 1 to 30 and A, the simplified-procedure register, the parties, the
// box 47 totals, the control totals and the seals (one row of Modellobase).

#include "model/Colonne.h"
#include "model/Testo.h"
#include "platform/dao_values/dao_values.h"
#include "shared/servizi/Errore.h"
#include "shared/accesso/Uffici.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <vector>

namespace model {

struct Modello;
struct TabelleModello;

// Seal descriptions are stored in columns BolTSigilliDes1 .. BolTSigilliDes9.
inline constexpr int ColonneSigilli = 9;

struct RecordTestata {
    QDate BolDataDichiarazione = dao::zeroDate();
    QDate BolDataAccettazione = dao::zeroDate();
    QDate BolDataLimite = dao::zeroDate();
    Testo<7> BolContoDebito; // deferred-payment account
    double BolTotaleLordo = 0;
    double BolTotaleNetto = 0;
    QString BolTotfattMoneta;     // currency of the invoice total
    double TotfattImportoVal = 0; // invoice total in a foreign currency
    double TotfattImportoLit = 0; // invoice total in the national currency
    double TotfattCambio = 0;
    Testo<6> BolSezioneDoganale;
    Testo<1> BolRiqSemplificata;
    qint16 BolProtocollo = 0;
    qint16 BolProtocolloPrg = 0;
    Testo<1> BolDFS;
    QString BolSeriePS; // register series
    Testo<5> Bol07Autorizzazione;
    qint32 BolNumeroPS = 0;
    QDate BolDataPS = dao::zeroDate();
    Testo<35> BolDestinatarioPS;
    qint32 BolScaricoPS = 0;
    Testo<3> BolAWB1;
    Testo<4> BolAWB2;
    Testo<4> BolAWB3;
    QString BolCumulativa; // "S" cumulative declaration
    qint32 BolDistinta = 0;
    QString BolDocDes1, BolDocDes2, BolDocDes3, BolDocDes4; // header document lines
    QString BolDocCod;                                      // header document code
    QString BolCFPI1, BolCFPI2;                             // co-holders of box 2
    double BolCFFatt = 0;
    QString BolRiq29C; // box 29: code of the office of exit
    qint32 BolSpKmitt = 0, BolSpCoint = 0, BolSpKdest = 0, BolSpKfatt = 0, BolSpKsped = 0;
    Testo<2> BolSpFiliale;
    Testo<5> BolSpReparto;
    Testo<6> BolSpPrefisso;
    qint32 BolSpPratica = 0;
    Testo<45> BolNostre;
    Testo<23> BolADescrizione1, BolADescrizione2, BolADescrizione3, BolADescrizione4;
    Testo<3> Bol01Formulario;
    Testo<1> Bol01Dichiarazione;
    Testo<5> Bol01Transito;
    Testo<16> Bol02SpeditorePiva;
    Testo<35> Bol02Speditore1, Bol02Speditore2, Bol02Speditore3, Bol02Speditore4, Bol02Speditore5;
    Testo<2> Bol03Casella1, Bol03Casella2;
    Testo<5> Bol04Distinta;
    Testo<2> Bol05Articoli;
    Testo<7> Bol06TotaleColli;
    qint32 Bol07numero = 0;
    Testo<32> NumeroRiferimento; // box 7 as shown: number, "/" and check character
    Testo<16> Bol08DestinatarioPiva;
    Testo<35> Bol08Destinatario1, Bol08Destinatario2, Bol08Destinatario3, Bol08Destinatario4, Bol08Destinatario5;
    Testo<23> Bol09Descrizione1;
    Testo<35> Bol09Descrizione2, Bol09Descrizione3, Bol09Descrizione4;
    Testo<3> Bol10PPrimaDestinazione;
    Testo<3> Bol11PTransazione;
    Testo<15> Bol12ElementiValore;
    Testo<6> Bol13PAC;
    quint8 Bol14DichiaranteTRap = 0;
    Testo<16> Bol14DichiarantePiva;
    Testo<33> Bol14Dichiarante1;
    Testo<35> Bol14Dichiarante2, Bol14Dichiarante3;
    Testo<3> Bol15CasellaA;
    Testo<2> Bol15CasellaB;
    Testo<17> Bol15PSpedizione;
    Testo<17> Bol16POrigine;
    Testo<17> Bol17PDestinazione;
    Testo<3> Bol17CasellaA;
    Testo<2> Bol17CasellaB;
    Testo<7> Bol18Tipo;
    Testo<28> Bol18MezzoPartenza;
    Testo<3> Bol18Nazione;
    Testo<1> Bol19Ctr;
    Testo<3> Bol20ResaCoDice;
    Testo<28> Bol20ResaLuogo;
    Testo<2> Bol20ResaStato;
    Testo<7> Bol21Tipo;
    Testo<31> Bol21MezzoFrontiera;
    Testo<3> Bol21Nazione;
    Testo<3> Bol22MonetaFatturato;
    Testo<13> Bol22ImportoFatturato;
    Testo<8> Bol23Cambio;
    Testo<2> Bol24Transazione; // both digits of box 24
    Testo<1> Bol25TrasportoFrontiera;
    Testo<1> Bol26TrasportoInterno;
    Testo<17> Bol27LuogoCarico;
    Testo<35> Bol28Descrizione1, Bol28Descrizione2, Bol28Descrizione3;
    Testo<17> Bol29UfficioUscita;
    Testo<17> Bol30Localizzazione;
    double Bol47TotImportoA = 0, Bol47TotImportoF = 0, Bol47TotImportoG = 0, Bol47TotImportoL = 0, Bol47TotImportoN = 0,
           Bol47TotImportoS = 0, Bol47TotImportoX = 0;
    double Bol47TotaleImporto = 0;
    Testo<1> Bol47TotalePagamento;
    quint8 BolTSigilliNum = 0;
    // Seal descriptions: element i (1 to BolTSigilliNum) is seal i; element 0 is not used.
    QVector<QString> BolTSigilliDes = QVector<QString>(1);

    // Control totals (written, never read back).
    qint32 BolTotQuadrArtic = 0;
    qint32 BolTotQuadrColli = 0;
    double BolTotQuadrLordo = 0, BolTotQuadrNetto = 0, BolTotQuadrIIuni = 0, BolTotQuadrFatt = 0, BolTotQuadrNolo = 0;
    Testo<2> FilialeModello; // branch written to both branch columns

    // Numeric forms of boxes 3 to 6, 22 and 23, and the totals of the articles.
    quint8 NumFormulario = 0;
    quint8 TotFormulari = 0;
    quint8 NumDistinte = 0;
    qint32 TotArticoli = 0;
    qint32 TotColli = 0;
    double ImportoFatturato = 0;
    double TassoCambio = 0;
    double TotSecondaUnita = 0;
    double TotValoreStatistico = 0;
    // The number columns held as text whose stored value their field cannot hold whole (more
    // digits or wider than the field), as read: shown whole and written back as they were while
    // the field is not changed.
    std::vector<NumeroLetto> NumeriLetti;

    bool operator==(const RecordTestata&) const = default;
};

// Printing addresses of the exporter and the consignee without a client code.
struct RecordIndirizziStampa {
    Testo<35> MittenteIndirizzo;
    Testo<7> MittenteCap;
    Testo<28> MittenteLocalita;
    Testo<35> DestinatarioIndirizzo;
    Testo<7> DestinatarioCap;
    Testo<28> DestinatarioLocalita;

    bool operator==(const RecordIndirizziStampa&) const = default;
};

// The columns of Modellobase that the reader, the writer and the clearing routine walk.
std::span<const campi::Colonna<RecordTestata>> ColonneTestata();

// Clears the header record and what a newly opened model must not inherit of the article,
// footer, article defaults and office of exit.
void PulisciTestata(Modello& m);
// Clears, in addition, every header field that PulisciTestata keeps, the whole footer (guarantee
// included), the article defaults and the security record: the records from which a new model's
// rows are written.
void PulisciModelloNuovo(Modello& m);
// Copies the current row of RsTestata into Testata and derives the values of the model in hand
// (the number of articles is Testata.TotArticoli, which the editor takes over). The
// catalogue entry's and the register series' tables that cannot be read leave their values
// cleared and the first of their refusals comes back (LeggiDichiarante); a failed read of the
// entry's row or of the country table leaves the values as they are.
shared::Errore LeggiTestata(Modello& m, TabelleModello& tab);
// Copies Testata into the current row of RsTestata (in insertion or edit) as the header of model
// `chiave`. Stops at the first
// column the database refuses and returns its refusal, "ERRORE NEL SALVATAGGIO DATI DELLA TESTATA"
// (the caller then cancels its update); empty when every column was written.
shared::Errore ScriviTestata(Modello& m, TabelleModello& tab, qint32 chiave);
// Copies into the current row of RsTestata only the columns where the header keeps the totals of
// its articles (the forms of box 3, boxes 5, 6, 22 and 23, the masses, the invoice total and its
// currency, the duty total), as ScriviTestata writes them; the refusal as ScriviTestata's.
shared::Errore ScriviTotaliTestata(Modello& m, TabelleModello& tab, qint32 chiave);
// Reads from the current row of RsTestata only those columns (and BolCumulativa) into Testata.
// dao::Error when the row cannot be read.
void LeggiTotaliTestata(Modello& m, TabelleModello& tab);

// The highest register number above `oltre` already given to a declaration of the register
// `registro`: its series is `registro`, or a series whose group (SspGruppoCarico) is `registro`.
// `oltre` when there is none. A refusal of the database goes to the caller as dao::Error.
qint32 NumeroPSPiuAlto(const QString& registro, qint32 oltre);

// The header and footer fields of the model in hand that an office of exit found is copied into
// (shared::CercaUfficioUscita, LeggiUfficioUscita).
shared::CampiUfficioUscita CampiUfficioModello(Modello& m);

} // namespace model
