// A test program whose first case ends the program the way the application does when no end
// handler is set (forms::End: std::_Exit(0)): the case after it never runs, and the run must fail
// (tests/scripts/to_the_end.sh).
#include "platform/forms/application.h"

#include <gtest/gtest.h>

TEST(FineAnticipata, AUnoLApplicazioneFinisce) { forms::End(); }

TEST(FineAnticipata, BIlCasoDopoNonGiraMai) { SUCCEED(); }
