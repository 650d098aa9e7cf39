# Unity build (SARVEL_UNITY): the sources of a target are compiled in batches of a few files, so the
# Qt and GoogleTest headers are parsed once per batch instead of once per file. Files of one batch
# share one translation unit: two helpers of the same name in unnamed namespaces (or a file-level
# `static`) clash there, and a file-level name shadows a local of a later file (-Wshadow). Such a file is compiled alone: list it below (path from the top of the
# tree), with the name it shares. A new clash shows as a redefinition or an ambiguous call at build.
set(_sarvel_unity_alone
  src/platform/dao/values.cpp                # kBase (errors.cpp)
  src/shared/accesso/DbAccess.cpp            # TestoNumerico (Ricerca.h)
  src/model/Articolo.cpp                     # colonne, Diretta, Numero, Spazio (Testata.cpp)
  src/model/DocAllegati.cpp                  # colonne, Diretta, Pulito
  src/model/Piede.cpp                        # colonne
  src/model/Sicurezza.cpp                    # colonne, Pulito
  src/model/Tributi.cpp                      # colonne
  src/editor/FexPiede.cpp                    # AltezzaFinestra, ColoreEtichetta, Didascalie, ...
  src/editor/FexTesta.cpp                    # ColoreEtichetta, Etichetta, ... (FexCorpo.cpp)
  src/editor/FexTribu.cpp                    # AltezzaRiga, ColoreCasella, ... (FexCorpo.cpp)
  src/editor/ControlliArticolo.cpp           # Numero, Vuoto, CodiceTabellaErrato
  src/details/GesFatt.cpp                    # ColoreCasella, ColoreTestoCasella (GesColli.cpp)
  src/details/AggUnLoCod.cpp                 # kDisegno (AggSicur.cpp)
  src/parties/InsClie.cpp                    # Pulsante, UltimoCampo (Cercacli.cpp)
  src/catalogue/RexPiede.cpp                 # Didascalia, Posto (RexCorpo.cpp)
  src/catalogue/RexTesta.cpp                 # Didascalia, Posto
  tests/platform_forms/FlexgridMouseTest.cpp # Griglia (DatagridTest.cpp)
  tests/platform_forms/FormsTest.cpp         # Griglia, Lista (shadowed by or shadowing locals)
  tests/model/NumeriTest.cpp                 # Caso, casi (locals of TabelleTest.cpp)
  tests/details/CkNCdocTest.cpp              # Caso (locals of ColliTest.cpp, FatturaTest.cpp)
  tests/shared/finestre/ImmaginiRicercheTest.cpp # salva (ImmaginiTest.cpp)
  tests/shared/finestre/TastiTest.cpp        # using namespace forms (names of the kit in later files)
  tests/catalogue/StartupTest.cpp            # AggiungiVociProva (CatalogoTest.cpp)
)
list(TRANSFORM _sarvel_unity_alone PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${_sarvel_unity_alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# The editor's tests use two helper headers, each with its own `Righe`, brought in by
# `using namespace`: the files of one header are batched together (UNITY_BUILD_MODE GROUP is set on
# test_editor where it is made; a new file there is compiled alone until it joins a group).
set(_sarvel_unity_articoli ArticoliTest ComandiArticoliTest ControlliCorpoTest MenzioniCorpoTest
    TastiCorpoTest TotaliArticoliTest)
set(_sarvel_unity_testata AperturaTest ControlliTest FexPiedeTest FexTribuTest GesCointTest GesPSTest
    MenuTestataTest TastiTest)
foreach(_g articoli testata)
  list(TRANSFORM _sarvel_unity_${_g} REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/tests/editor/\\1.cpp")
  set_source_files_properties(${_sarvel_unity_${_g}} PROPERTIES UNITY_GROUP ${_g})
endforeach()
