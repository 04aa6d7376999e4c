#pragma once
// The in-memory table of the platform: TClientDataSet with its fields,
// indexes, filters, clones and ".CDS" files. The grid model is in
// uTableModel.h.

#include "platform/table/uClientDataSet.h"
#include "platform/table/uField.h"
#include "platform/table/uTableTypes.h"
