// The wave statistics table's texts in both languages.

#include "statisticstable.h"

namespace StatisticsTable
{

Texts texts(bool english)
{
    Texts t;
    const auto pick = [english](const char *chinese, const char *inEnglish) {
        return QString::fromUtf8(english ? inEnglish : chinese);
    };
    t.notEnoughData = pick("数据不足", "not enough data");
    t.noData = pick("没有数据", "no data");
    t.tooShort = pick("没有 128 秒以上的无间断数据", "no gap-free stretch of 128 s or more");
    t.noWaves = pick("海面没有起伏", "the surface does not move");
    t.tooFewWaves = pick("波数少于 10 个", "fewer than 10 waves");
    t.outOfRange = pick("数值超出范围", "values out of range");
    t.tooMuchMissing = pick("缺失数据过多（%1 %）", "too much missing data (%1 %)");
    t.used = pick("%1 秒 / 共 %2 秒", "%1 s of %2 s");
    t.usedSpectrumName = pick("谱分析所用数据", "Data used by the spectrum");
    t.usedWavesName = pick("波浪计数所用数据", "Data used by the wave count");
    t.stretchesName = pick("无间断段数", "Gap-free stretches");
    t.filledName = pick("补点数", "Samples filled in");
    t.missingName = pick("缺失数据", "Missing samples");
    t.spikesName = pick("尖峰值", "Spikes");
    t.flatName = pick("平直段", "Flat runs");
    t.qualityName = pick("数据质量", "Quality");
    t.qualityGood = pick("良好", "good");
    t.flagMissing = pick("缺失 %1 %", "%1 % missing");
    t.flagFillRefused =
        pick("缺失数据过多（%1 %），未补点", "too much missing data (%1 %), none filled in");
    t.flagPeakEdge = pick("谱峰在频带边缘", "peak at the band edge");
    t.flagEdgePiling = pick("能量堆积在频带边缘", "energy piling at the band edge");
    t.flagRatio = pick("Hmax/H1/3 大于 2", "Hmax/H1/3 above 2");
    t.flagSpikes = pick("%1 个尖峰值", "%1 spikes");
    t.flagFlat = pick("%1 个平直段", "%1 flat runs");
    t.spectralHeading = pick("谱分析", "Spectrum");
    t.wavesHeading = pick("跨零分析", "Zero-crossing waves");
    t.directionsHeading = pick("波向", "Directions");
    t.hm0 = pick("有效波高 Hm0", "Significant height Hm0");
    t.hm0Interval = pick("Hm0 的 90 % 置信区间", "Hm0, 90 % interval");
    t.tp = pick("谱峰周期 Tp", "Peak period Tp");
    t.tpInterval = pick("Tp 的 90 % 置信区间", "Tp, 90 % interval");
    t.fp = pick("谱峰频率 fp", "Peak frequency fp");
    t.tm01 = pick("谱平均周期 Tm01", "Spectral mean period Tm01");
    t.tm02 = pick("谱跨零周期 Tm02", "Spectral zero-crossing period Tm02");
    t.tmMinus10 = pick("能量周期 Tm-10", "Energy period Tm-10");
    t.tc = pick("平均波峰周期 Tc", "Mean crest period Tc");
    t.width = pick("谱宽度 ν", "Spectral width ν");
    t.epsilon = pick("谱宽度 ε", "Spectral width ε");
    t.qp = pick("谱峰度 Qp (Goda)", "Peakedness Qp (Goda)");
    t.m0 = pick("零阶矩 m0", "Zeroth moment m0");
    t.band = pick("频率范围", "Frequency range");
    t.dof = pick("自由度", "Degrees of freedom");
    t.densityInterval = pick("谱密度 90 % 置信因子", "Density, 90 % limits (factor)");
    t.waves = pick("波数", "Number of waves");
    t.highPassed = pick("跨零分析前经 %1 Hz 零相位高通滤波",
                        "Waves counted after a zero-phase %1 Hz high-pass");
    t.hMax = pick("最大波高 Hmax", "Highest wave Hmax");
    t.tHMax = pick("最大波周期 THmax", "Its period THmax");
    t.hTenth = pick("1/10大波波高 H1/10", "Highest tenth H1/10");
    t.tTenth = pick("1/10大波周期 T1/10", "Their period T1/10");
    t.hThird = pick("1/3大波波高 H1/3", "Highest third H1/3");
    t.tThird = pick("1/3大波周期 T1/3", "Their period T1/3");
    t.hMean = pick("平均波高 Hmean", "Mean height Hmean");
    t.hRms = pick("均方根波高 Hrms", "Root-mean-square height Hrms");
    t.tz = pick("下跨零平均周期 Tz", "Mean down-crossing period Tz");
    t.crestMax = pick("最高波峰", "Highest crest");
    t.troughMin = pick("最深波谷", "Deepest trough");
    t.ratioThirdHm0 = pick("H1/3 / Hm0", "H1/3 / Hm0");
    t.ratioMaxThird = pick("Hmax / H1/3", "Hmax / H1/3");
    t.sensorWaves = pick("传感器波数（波向值）", "Sensor's waves (direction values)");
    t.waveDirection = pick("平均波向（传感器逐波波向）", "Mean wave direction (sensor, per wave)");
    t.waveSpread = pick("波向分散度", "Directional spread");
    t.realtimeDirection =
        pick("实时波向均值（按波高加权）", "Mean real-time direction (height-weighted)");
    t.realtimeSpread = pick("实时波向分散度", "Real-time directional spread");
    t.highestDirection = pick("1/3大波波向", "Direction of the highest third");
    t.fromSensor = pick("传感器数值，自北起算的度数", "sensor's values, degrees from north");
    t.noDirection = pick("—", "—");
    return t;
}

} // namespace StatisticsTable
