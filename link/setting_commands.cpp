// Placeholder: the command buttons are written next.
#include "setting.h"

void Setting::send(const QString &, bool) {}
void Setting::armCommand() {}
void Setting::RealDis_Stop() {}
// setupUi() binds the on_<object>_<signal> slots by name at run time, so renaming one of them, or
// its button in the form, still compiles but leaves the button without its slot.
void Setting::on_pushButton_Clear_clicked() {}
void Setting::on_pushButton_Syn_clicked() {}
void Setting::on_pushButton_TridSamp_clicked() {}
void Setting::on_pushButton_OriData_clicked() {}
void Setting::on_pushButton_RealDis_clicked() {}
void Setting::on_pushButton_ModeSel_clicked() {}
void Setting::on_pushButton_Inte_clicked() {}
void Setting::on_pushButton_CompassAdj_clicked() {}
void Setting::on_pushButton_TimeAdj_clicked() {}
void Setting::on_pushButton_Extract_clicked() {}
void Setting::on_pushButton_Reset_clicked() {}
