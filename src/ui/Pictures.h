#pragma once
// Pictures loaded by name from the application's resources the first time they
// are needed, then shared by every caller. A picture that cannot be loaded
// gives null, and loading is tried again on the next call.
class QPixmap;

const QPixmap* ab_T25_255x255();
const QPixmap* spectrum_background();
const QPixmap* CVG_Background();
const QPixmap* by_rows();
const QPixmap* by_columns();
const QPixmap* chart1D_icon();
const QPixmap* chart3D_icon();
