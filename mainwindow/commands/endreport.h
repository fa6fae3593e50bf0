#pragma once
// What the end of an operation with a completion id reports to the batch interpreter: at most
// one report per operation, and none to a batch call the interpreter no longer waits for, since
// it would take that report for a later call's.

enum class EndReport {
    None, // nothing: no operation, or its batch call is no longer waited for
    OnCompletion, // asked for from the window: its completion, as every window operation reports
    OwedToCall, // asked for by a batch call that still waits: any end
};

// The interpreter waits for no earlier batch call (it was stopped, or it sent another command).
inline void batchCallGivenUp(EndReport& r)
{
    if (r == EndReport::OwedToCall)
        r = EndReport::None;
}
