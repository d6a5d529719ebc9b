#pragma once

#include "pages/records/records_row_state.h"
#include "pages/cabinet/phone/cabinet_view_state.h"
