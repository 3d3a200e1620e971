#pragma once

// The zoomer of the upper plot: a rubber band zooms in, a right click steps
// back, and the readout beside the cursor shows the clock time of the time
// axis. Its base follows the whole range of what the plot shows (the owner
// calls followData() after each redraw while nothing is zoomed), and back at
// the base the axes scale themselves to the data again.

#include <qwt_plot_zoomer.h>

class TimeZoomer : public QwtPlotZoomer
{
public:
    explicit TimeZoomer(QWidget *canvas);

    // Makes the current, automatically scaled range the zoom base, unless the
    // operator has zoomed in.
    void followData();

    // Back to the base: the whole range of the data.
    void wholeRange();

protected:
    QwtText trackerTextF(const QPointF &position) const override;
    void rescale() override;
};
