#pragma once

#include "form/int16.h"
#include "form/services.h"

// The handlers' working values, one set per handler run: a run that is interrupted
// by a nested run (a field write raising a change handler, an event handled while a
// message is shown) finds its own values as it left them.
struct WorkingValues {
    double Number = 0;
    double Power = 0;
    double Product = 0;
    Text Result;
    double Total = 0;
    double Scratch = 0;
    Int16 Counter;
    Int16 Keep;
    Int16 Index;
    Text Rest;
    Text Piece;
};
