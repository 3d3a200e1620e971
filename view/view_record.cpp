// Local data recording of the observation page: the record switch, the record
// folder, the record lines of each data step, the file roll-over and the day
// log.

#include "view.h"
#include "ui_view.h"

#include "senserdata.h"

void View::on_pushButton_Start_clicked() {}

void View::on_pushButton_Save_clicked() {}

void View::appendRecordLines() {}

void View::checkRecordRollover() {}
