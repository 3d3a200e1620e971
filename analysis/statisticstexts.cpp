// The wave statistics table's texts in both languages.

#include "statisticstable.h"

namespace StatisticsTable
{

// Fills one table of strings with the Chinese or the English wording and returns it by value, so
// each call builds a fresh set and a change of language needs a new call. Labels such as hm0 are
// finished text, while others carry %1 to %4 as places for numbers that the caller puts in with
// QString::arg. Nothing is computed here. Where a text names a limit or a formula, it has to agree
// with the code that does the calculation.
Texts texts(bool english)
{
    // Each QString starts out empty. A field added to Texts but not assigned below would compile
    // and simply show as blank, so the struct and this list have to grow together.
    Texts t;
    // Chinese comes first and English second. Both are plain char pointers, so the compiler cannot
    // notice a swapped pair. The bytes are read as UTF-8, which means the literals must be
    // compiled as UTF-8 too, or the Chinese, ν and ² come out garbled.
    const auto pick = [english](const char *chinese, const char *inEnglish) {
        return QString::fromUtf8(english ? inEnglish : chinese);
    };
    t.notEnoughData = pick("数据不足", "not enough data");
    t.noData = pick("没有数据", "no data");
    // The 128 seconds here and the 10 waves below are written into the wording, not filled in, so
    // they do not follow a changed limit by themselves.
    t.tooShort = pick("没有 128 秒以上的无间断数据", "no gap-free stretch of 128 s or more");
    t.noWaves = pick("海面没有起伏", "the surface does not move");
    t.tooFewWaves = pick("波数少于 10 个", "fewer than 10 waves");
    t.outOfRange = pick("数值超出范围", "values out of range");
    // Only a % followed by a digit is a place for arg. The lone % after the space stays, so 12.5
    // gives "too much missing data (12.5 %)".
    t.tooMuchMissing = pick("缺失数据过多（%1 %）", "too much missing data (%1 %)");
    // Arg fills the lowest-numbered place first, so the used seconds go in before the total: 900,
    // then 1200, gives "900 s of 1200 s".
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
    t.flagFillRefused = pick("%1 处短缺口未补点（附近补点过多）",
                             "%1 short gaps left unfilled (too many close together)");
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
    // Worded as a range of bins, unlike the 90 % interval of Hm0, because it carries no stated
    // confidence level.
    t.tpInterval = pick("Tp 可能所在的谱峰频段", "Tp, range of bins that may hold the peak");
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
    // The limits are factors on the density: 0.6 and 1.8 turn 2 m²/Hz into 1.2 to 3.6 m²/Hz.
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
    t.waveSpread = pick("逐波波向的圆标准差", "Circular deviation of the per-wave directions");
    t.realtimeDirection =
        pick("实时波向均值（按波高加权）", "Mean real-time direction (height-weighted)");
    t.realtimeSpread = pick("实时波向的圆标准差", "Circular deviation of the real-time directions");
    t.highestDirection = pick("1/3大波波向", "Direction of the highest third");
    t.fromSensor = pick("传感器数值，自北起算的度数", "sensor's values, degrees from north");
    t.noDirection = pick("—", "—");
    t.uncertain = pick("不确定", "uncertain");
    t.fewDegrees =
        pick("自由度 %1，少于 %2：谱的结果不确定",
             "%1 degrees of freedom, fewer than %2: the spectrum's figures are uncertain");
    t.unclear = pick("方向不明确", "no clear direction");
    // Takes three numbers in this order in both languages: R, its minimum, and the minimum of n
    // R². The second condition depends on the sample size: R = 0.3 from 20 directions gives n R² =
    // 1.8, from 100 it gives 9.
    t.unclearWhy = pick("平均合成长度 R = %1（需至少 %2，且 nR² 至少 %3）",
                        "mean resultant length R = %1 (needs at least %2, and n R² at least %3)");
    t.qpResolution =
        pick("频率分辨率 %1 Hz，窄谱峰偏低", "at %1 Hz resolution, low for narrow peaks");
    t.tpd = pick("平滑谱峰周期 Tpd (Delft)", "Smoothed peak period Tpd (Delft)");
    // For Hm0 = 2 m and Tp = 8 s the formula gives 12.57 / 627.8, about 0.02, without a unit.
    t.steepness = pick("波陡 2πHm0/(gTp²)", "Steepness 2πHm0/(gTp²)");
    t.bfi = pick("Benjamin–Feir 指数 BFI", "Benjamin–Feir index BFI");
    // The swell and wind sea labels need the same split frequency. "Below" and "from" leave no
    // overlap: the split itself counts as wind sea.
    t.swellHm0 = pick("涌浪 Hm0（低于 %1 Hz）", "Swell Hm0 (below %1 Hz)");
    t.swellTm01 = pick("涌浪 Tm01（低于 %1 Hz）", "Swell Tm01 (below %1 Hz)");
    t.windHm0 = pick("风浪 Hm0（%1 Hz 以上）", "Wind sea Hm0 (from %1 Hz)");
    t.windTm01 = pick("风浪 Tm01（%1 Hz 以上）", "Wind sea Tm01 (from %1 Hz)");
    t.energyFlux = pick("波能流 ρg²Hm0²Tm-10/(64π)", "Energy flux ρg²Hm0²Tm-10/(64π)");
    t.skewness = pick("海面偏度", "Skewness of the surface");
    // Names the Gaussian value 3, so the number shown has to be the full kurtosis and not the
    // excess, which would be 0.
    t.kurtosis = pick("海面峰度（高斯为 3）", "Kurtosis of the surface (3 if Gaussian)");
    t.hThirdInterval =
        pick("H1/3 的 90 % 区间（独立波）", "H1/3, 90 % interval (independent waves)");
    // The expected maximum grows with the number of waves, roughly as H1/3 times √(ln N / 2):
    // about 1.5 for 100 waves and 1.9 for 1000.
    t.hMaxExpected = pick("预期最大波高（Rayleigh，N 个波）", "Expected Hmax (Rayleigh, N waves)");
    t.hMaxInterval = pick("Hmax 的 90 % 区间（Rayleigh）", "Hmax, 90 % interval (Rayleigh)");
    t.upWaves = pick("上跨零波数", "Up-crossing waves");
    t.upHMax = pick("上跨零最大波高", "Up-crossing Hmax");
    t.upHThird = pick("上跨零 1/3大波波高", "Up-crossing H1/3");
    t.upTThird = pick("上跨零 1/3大波周期", "Up-crossing T1/3");
    t.upHMean = pick("上跨零平均波高", "Up-crossing Hmean");
    t.upTz = pick("上跨零平均周期 Tz", "Mean up-crossing period Tz");
    t.qcGap = pick("质控：缺口", "QC: gap");
    t.qcSpike = pick("质控：尖峰", "QC: spike");
    t.qcRange = pick("质控：浪高范围", "QC: heave range");
    t.qcShift = pick("质控：分段偏移", "QC: segment shift");
    t.qcAcceleration = pick("质控：加速度", "QC: acceleration");
    t.qcHm0 = pick("质控：Hm0", "QC: Hm0");
    t.qcTp = pick("质控：Tp", "QC: Tp");
    t.qcDirection = pick("质控：波向变化", "QC: direction change");
    // Only the words for the QARTOD flags; the numbers 1, 2, 3, 4 and 9 are not part of these
    // texts.
    t.flagPass = pick("通过", "pass");
    t.flagNotEvaluated = pick("未检验", "not evaluated");
    t.flagSuspect = pick("可疑", "suspect");
    t.flagFail = pick("不合格", "fail");
    t.flagMissingData = pick("缺数据", "missing");
    t.qcGapWhy =
        pick("最长连续缺失 %1 个数据（上限 %2）", "longest run of missing samples %1 (limit %2)");
    t.qcSpikeWhy =
        pick("%1 个尖峰（%2 倍标准差，%3 轮）", "%1 spikes (%2 standard deviations, %3 rounds)");
    t.qcRangeWhy = pick("%1 个数值超出区域范围", "%1 values beyond the regional limits");
    t.qcShiftWhy = pick("相邻分段平均值最大相差 %1 m", "largest shift between segment means %1 m");
    t.qcAccelerationWhy =
        pick("最大加速度 %1 m/s²（上限 g/2）", "largest acceleration %1 m/s² (limit g/2)");
    // All four places have to be filled, in this order. With fewer arguments the leftover marker,
    // such as %4, would be shown to the user.
    t.qcBulkWhy = pick("范围 %1，均值±3σ %2，平直 %3，变化率 %4",
                       "range %1, mean ± 3σ %2, flat line %3, rate of change %4");
    return t;
}

} // namespace StatisticsTable
