#pragma once

// Process-wide sensor state. The settings page writes what the sensor sends,
// the observation page, the attitude dial and the calibration window read it on
// their own timers. Everything runs on the GUI thread, so nothing is locked.

#include <QPointF>
#include <QString>
#include <QVector>
#include <QtGlobal>

struct SenserData {
    quint8 Time_Year;
    quint8 Time_Month;
    quint8 Time_Day;
    quint8 Time_Hour;
    quint8 Time_Minute;
    quint8 Time_Second;
    qint32 Factory_ID;
    quint8 Work_State;
    quint16 Wave_Direction;
    qint16 Realtime_Height;
    quint16 Wave_Period;
    float Realtime_Direction;
    quint16 Wave_Height;
    quint8 Status_Byte;
    quint8 Countdown;
    QString Res_Max_Height;
    QString Res_Max_Cycle;
    QString Res_Third_Height;
    QString Res_Third_Cycle;
    QString Res_Tenth_Height;
    QString Res_Tenth_Cycle;
    QString Res_Mean_Height;
    QString Res_Mean_Cycle;
    QString Res_Heading;
    QString Res_Wave_Num;
    qint16 Attitude_Roll;
    qint16 Attitude_Pitch;
    quint8 Obs_Mode;
    qint32 Obs_Interval;
    quint8 DataRecord_Times;
    quint8 Record_Count;
    quint8 Record_Enable;
};

extern SenserData senser_data;

extern quint8 language_flag;  // 0 Chinese, 1 English
extern QString language_word; // "Chinese" or "English", line 1 of the config file
extern QString record_folder; // where record files go
extern qint32 realtime_display_flag;
extern quint8 plot_reset_request;
extern quint8 frame_data_flowing;
extern quint8 frame_valid_flag;
extern quint8 link_open_flag; // 1 while the settings page holds an open port
extern quint8 bad_frame_count;
extern QString last_result_text;
extern quint8 result_log_pending;
extern quint8 obs_data_flag;
extern quint32 cycle_length;
extern quint8 magcali_step;
extern quint8 magcali_count;
extern quint8 magcali_running;

// The divisor of the 1024-second countdown: the interval + 1500, in the
// unsigned 32-bit range of cycle_length whatever interval was typed or reported.
inline quint32 cycleLengthFor(qint32 interval)
{
    return quint32(qint64(interval) + 1500);
}

// Puts every value above back to its start value (zero or empty). The program
// itself never calls it; tests use it to start each case from a clean state.
void resetSharedState();
