// The framework core that the application-framework classes build on.
#pragma once

#include "platform/afx/afx.h"
