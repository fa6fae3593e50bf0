<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Body</name>
    <message>
        <source>Plomvexard</source>
        <translation>Plomvexard</translation>
    </message>
    <message>
        <source>Suggest Elm.</source>
        <translation>元素指定</translation>
    </message>
    <message>
        <source>dPreE</source>
        <translation>dPreE</translation>
    </message>
    <message>
        <source>dPostS</source>
        <translation>dPostS</translation>
    </message>
    <message>
        <source>Th. Jmp.</source>
        <translation>ジャンプ閾値</translation>
    </message>
    <message>
        <source>sgm.</source>
        <translation>sgm.</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>使用</translation>
    </message>
    <message>
        <source>Fluo. Type</source>
        <translation>蛍光法</translation>
    </message>
    <message>
        <source>Dark Data</source>
        <translation>ダークデータ</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Exp.</source>
        <translation>露光</translation>
    </message>
    <message>
        <source>Total I0 of I1</source>
        <translation>I1 用の全 I0</translation>
    </message>
    <message>
        <source>BG Data</source>
        <translation>BG データ</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Total I0 of I0</source>
        <translation>I0 用の全 I0</translation>
    </message>
    <message>
        <source>Img. Select :</source>
        <translation>画像選択 :</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>データ</translation>
    </message>
    <message>
        <source>I0</source>
        <translation>I0</translation>
    </message>
    <message>
        <source>Eng. Shift</source>
        <translation>エネルギーシフト</translation>
    </message>
    <message>
        <source>Res. Analysis</source>
        <translation>解析結果</translation>
    </message>
    <message>
        <source>Show Stats</source>
        <translation>統計表示</translation>
    </message>
    <message>
        <source>Show Spectrum</source>
        <translation>スペクトル表示</translation>
    </message>
    <message>
        <source>Show Img. Proc.</source>
        <translation>画像処理表示</translation>
    </message>
    <message>
        <source>Show Cali. Ctrl.</source>
        <translation>校正制御表示</translation>
    </message>
    <message>
        <source>Show Analyzer</source>
        <translation>解析ウィンドウ表示</translation>
    </message>
    <message>
        <source>Show Analyser2</source>
        <translation>解析ウィンドウ2表示</translation>
    </message>
    <message>
        <source>Sum R.</source>
        <translation>積算範囲</translation>
    </message>
    <message>
        <source>A. Step</source>
        <translation>解析ステップ</translation>
    </message>
    <message>
        <source>Img. No.</source>
        <translation>画像番号</translation>
    </message>
    <message>
        <source>File name of the image shown</source>
        <translation>表示中の画像のファイル名</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Reset Scale</source>
        <translation>スケールリセット</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Val:</source>
        <translation>値:</translation>
    </message>
    <message>
        <source>Mem.</source>
        <translation>記憶</translation>
    </message>
    <message>
        <source>LBL</source>
        <translation>ラベル</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Dark : </source>
        <translation>ダーク : </translation>
    </message>
    <message>
        <source>   dE from Std.: </source>
        <translation>   標準からの dE: </translation>
    </message>
    <message>
        <source>    from Tbl.: </source>
        <translation>    表から: </translation>
    </message>
    <message>
        <source>Q.S. Fitted</source>
        <translation>二次曲面フィット</translation>
    </message>
    <message>
        <source>Selected Area</source>
        <translation>選択領域</translation>
    </message>
    <message>
        <source>Batch Ctrl.</source>
        <translation>バッチ制御</translation>
    </message>
    <message>
        <source>Chk Vals</source>
        <translation>値確認</translation>
    </message>
    <message>
        <source>Save Img/Data</source>
        <translation>画像/データ保存</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>画像保存</translation>
    </message>
    <message>
        <source>Save Data</source>
        <translation>データ保存</translation>
    </message>
    <message>
        <source>Cfg.</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Save Flat Dark</source>
        <translation>フラット/ダーク保存</translation>
    </message>
    <message>
        <source>Save Proc. Data</source>
        <translation>処理データ保存</translation>
    </message>
    <message>
        <source>Save Each Spectrum</source>
        <translation>各点のスペクトル保存</translation>
    </message>
    <message>
        <source>Normalized XAFS</source>
        <translation>規格化 XAFS</translation>
    </message>
    <message>
        <source>Raw XAFS</source>
        <translation>生 XAFS</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>生データ</translation>
    </message>
    <message>
        <source>DeGlitch</source>
        <translation>グリッチ除去</translation>
    </message>
    <message>
        <source>Deglitch E-Shift Map</source>
        <translation>エネルギーシフトマップのグリッチ除去</translation>
    </message>
    <message>
        <source>NES</source>
        <translation>NES</translation>
    </message>
    <message>
        <source>Deglitch Selected Map</source>
        <translation>選択マップのグリッチ除去</translation>
    </message>
    <message>
        <source>de Glitch</source>
        <translation>グリッチ除去</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Exec F.A.</source>
        <translation>フーリエ解析実行</translation>
    </message>
    <message>
        <source>Set All</source>
        <translation>全体に適用</translation>
    </message>
</context>
<context>
    <name>EShiftMapDialog</name>
    <message>
        <source>Energy Shift Map File (*.emp)</source>
        <translation>Energy Shift Map File (*.emp)</translation>
    </message>
    <message>
        <source>Any Files (* *.*)</source>
        <translation>Any Files (* *.*)</translation>
    </message>
</context>
<context>
    <name>SelectImgDialog</name>
    <message>
        <source>QMRN Files, IMG Files, Tiff Files (*.dat *.img *.tif *.tiff)</source>
        <translation>QMRN Files, IMG Files, Tiff Files (*.dat *.img *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Any Files (* *.*)</source>
        <translation>Any Files (* *.*)</translation>
    </message>
</context>
<context>
    <name>XafsFileSelect</name>
    <message>
        <source>XAFS File Select</source>
        <translation>XAFS ファイル選択</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>XAFS Data File (*.dat)</source>
        <translation>XAFS Data File (*.dat)</translation>
    </message>
    <message>
        <source>Any Files (* *.*)</source>
        <translation>Any Files (* *.*)</translation>
    </message>
</context>
<context>
    <name>XafsView</name>
    <message>
        <source>XAFS</source>
        <translation>XAFS</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Normalized</source>
        <translation>規格化</translation>
    </message>
    <message>
        <source>E. Correct</source>
        <translation>エネルギー補正</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>生データ</translation>
    </message>
    <message>
        <source>FFT</source>
        <translation>FFT</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Reset X Axis Scale&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;X 軸スケールをリセット&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>S.R.</source>
        <translation>S.R.</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>To Network</source>
        <translation>ネットワークへ送信</translation>
    </message>
    <message>
        <source>dMut = %1, Edge %2 [eV] : %3 %4</source>
        <translation>dMut = %1, エッジ %2 [eV] : %3 %4</translation>
    </message>
    <message>
        <source>Out of Range midx</source>
        <translation>midx が範囲外</translation>
    </message>
    <message>
        <source>Noizy to decide midx</source>
        <translation>ノイズが多く midx を決定できません</translation>
    </message>
    <message>
        <source>Data File (*.dat)</source>
        <translation>Data File (*.dat)</translation>
    </message>
    <message>
        <source>Any Files (* *.*)</source>
        <translation>Any Files (* *.*)</translation>
    </message>
</context>
</TS>
