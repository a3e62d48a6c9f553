// The rows of a window's table, laid out top to bottom.
//
// Each call fills the next row, so no window types row numbers or keeps a row count of its own;
// the table grows as rows are added. A row is a field (a label in the first column and its control
// across the others), a control in the last column alone, or one widget across the whole width.
// Every cell of one table has the same padding.
#pragma once

class xLabel;
class xTable;
class xWidget;

class TableRows {
public:
    // The space around each cell of the pages and dialogs; a table may ask for its own.
    static constexpr unsigned int kCellPadding = 2;

    // Whether a control takes the width its columns have to spare or keeps its own.
    enum class Width { Natural, Grow };

    // Rows of a table of nColumns columns (at least 2), not owned.
    TableRows(xTable* pTable, unsigned int nColumns, unsigned int nXPadding = kCellPadding,
              unsigned int nYPadding = kCellPadding);

    // A label (NULL: none) and its control; the label's mnemonic points at the target, or at the
    // control when the target is NULL.
    void Field(xLabel* pLabel, xWidget* pControl, Width width = Width::Grow, xWidget* pMnemonicTarget = nullptr);
    // A control in the last column alone, under the fields' controls.
    void Trailing(xWidget* pControl);
    // One widget across every column: a frame, a check box, a heading.
    void Across(xWidget* pWidget);
    // A separator line across every column, with no space beside or around it.
    void Separator(xWidget* pLine);

    unsigned int Count() const { return m_nRow; }

private:
    void Put(xWidget* pWidget, unsigned int nLeft, unsigned int nColumns, Width width, unsigned int nXPadding,
             unsigned int nYPadding);

    xTable* m_pTable;
    unsigned int m_nColumns;
    unsigned int m_nXPadding;
    unsigned int m_nYPadding;
    unsigned int m_nRow = 0;
};
