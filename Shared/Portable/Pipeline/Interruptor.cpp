#include "Shared/Portable/Pipeline/Interruptor.h"

Interruptor::~Interruptor() = default;

void Interruptor::CheckInterrupt() {}
