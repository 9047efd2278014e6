// FontSetting: the fonts of the main window's controls from the text table.
#pragma once

class QWidget;

namespace keytwine {

void FontSetting(QWidget* frmCipher);

} // namespace keytwine
