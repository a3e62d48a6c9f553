/*
 * Places each widget in the current row of the table through Put, and each row method then moves
 * m_nRow on by one, so rows fill strictly in call order. A field puts its label in column 0 and
 * its control across the remaining columns. Trailing uses only the last column, while Across and
 * Separator span all of them.
 */
#include "gui/windows/TableRows.h"

#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"

TableRows::TableRows(xTable* pTable, unsigned int nColumns, unsigned int nXPadding, unsigned int nYPadding)
    : m_pTable(pTable), m_nColumns(nColumns < 2 ? 2 : nColumns), m_nXPadding(nXPadding), m_nYPadding(nYPadding)
{
}

void TableRows::Put(xWidget* pWidget, unsigned int nLeft, unsigned int nColumns, Width width, unsigned int nXPadding,
                    unsigned int nYPadding)
{
    // Grow lets the cell both expand and fill horizontally. Vertically every cell only fills, so
    // spare height is never handed to a row.
    const GtkAttachOptions xOptions =
        width == Width::Grow ? static_cast<GtkAttachOptions>(GTK_EXPAND | GTK_FILL) : GTK_FILL;
    m_pTable->Attach(pWidget, nLeft, m_nRow, nColumns, 1, xOptions, GTK_FILL, nXPadding, nYPadding);
}

void TableRows::Field(xLabel* pLabel, xWidget* pControl, Width width, xWidget* pMnemonicTarget)
{
    if (pLabel != nullptr) {
        Put(pLabel, 0, 1, Width::Natural, m_nXPadding, m_nYPadding);
        pLabel->SetMnemonicWidget(pMnemonicTarget != nullptr ? pMnemonicTarget : pControl);
    }
    // With 3 columns the control spans columns 1 and 2. When pLabel is NULL, column 0 of the row
    // stays empty.
    Put(pControl, 1, m_nColumns - 1, width, m_nXPadding, m_nYPadding);
    ++m_nRow;
}

void TableRows::Trailing(xWidget* pControl)
{
    Put(pControl, m_nColumns - 1, 1, Width::Natural, m_nXPadding, m_nYPadding);
    ++m_nRow;
}

void TableRows::Across(xWidget* pWidget)
{
    Put(pWidget, 0, m_nColumns, Width::Natural, m_nXPadding, m_nYPadding);
    ++m_nRow;
}

void TableRows::Separator(xWidget* pLine)
{
    Put(pLine, 0, m_nColumns, Width::Grow, 0, 0);
    ++m_nRow;
}
