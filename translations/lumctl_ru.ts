<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>LUM</name>
    <message>
        <source>no camera attached</source>
        <translation>камера не подключена</translation>
    </message>
    <message>
        <source>no temporary file for the device report: %1</source>
        <translation>нет временного файла для отчёта о камере: %1</translation>
    </message>
    <message>
        <source>the device report could not be written: %1</source>
        <translation>не удалось записать отчёт о камере: %1</translation>
    </message>
    <message>
        <source>%1 during the device report</source>
        <translation>%1 во время отчёта о камере</translation>
    </message>
    <message>
        <source>the camera gave no device report</source>
        <translation>камера не дала отчёта</translation>
    </message>
    <message>
        <source>(none given)</source>
        <translation>(не указано)</translation>
    </message>
    <message>
        <source>unknown command: %1</source>
        <translation>неизвестная команда: %1</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 указан дважды</translation>
    </message>
    <message>
        <source>--home needs a folder</source>
        <translation>для --home нужна папка</translation>
    </message>
    <message>
        <source>%1 needs a camera index (0, 1, ... as `lumctl list` shows)</source>
        <translation>для %1 нужен номер камеры (0, 1, ... как в выводе `lumctl list`)</translation>
    </message>
    <message>
        <source>--folder needs a folder</source>
        <translation>для --folder нужна папка</translation>
    </message>
    <message>
        <source>--prefix needs the start of the file names</source>
        <translation>для --prefix нужно начало имён файлов</translation>
    </message>
    <message>
        <source>the prefix cannot contain &quot;/&quot; (use --folder for the folder)</source>
        <translation>начало имени не может содержать &quot;/&quot; (папку задаёт --folder)</translation>
    </message>
    <message>
        <source>--date needs file, folders or split</source>
        <translation>для --date нужно file, folders или split</translation>
    </message>
    <message>
        <source>--frames needs a number of frames: 1 to %1 for a series, 1 to %2 for preview</source>
        <translation>для --frames нужно число кадров: от 1 до %1 для series, от 1 до %2 для preview</translation>
    </message>
    <message>
        <source>--interval needs whole seconds from 0 to %1</source>
        <translation>для --interval нужно целое число секунд от 0 до %1</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>неизвестный параметр: %1</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>команда не указана</translation>
    </message>
    <message>
        <source>-c does not apply</source>
        <translation>-c здесь неприменим</translation>
    </message>
    <message>
        <source>%1 does not apply</source>
        <translation>%1 здесь неприменим</translation>
    </message>
    <message>
        <source>needs a property and a value</source>
        <translation>нужны свойство и значение</translation>
    </message>
    <message>
        <source>needs --frames N and --interval SECONDS</source>
        <translation>нужны --frames N и --interval СЕКУНДЫ</translation>
    </message>
    <message>
        <source>--frames is at most %1</source>
        <translation>--frames не больше %1</translation>
    </message>
    <message>
        <source>needs --frames N</source>
        <translation>нужен --frames N</translation>
    </message>
    <message>
        <source>needs the folder for the frames</source>
        <translation>нужна папка для кадров</translation>
    </message>
    <message>
        <source>unexpected argument: %1</source>
        <translation>лишний аргумент: %1</translation>
    </message>
    <message>
        <source>the property name is empty</source>
        <translation>имя свойства пустое</translation>
    </message>
    <message>
        <source>usage: lumctl list
Lists the attached cameras, one a line: index, name, bus (usb or virtual), tab-separated.
</source>
        <translation>Использование: lumctl list
Выводит подключённые камеры, по одной в строке: номер, имя, шина (usb или virtual), через табуляцию.
</translation>
    </message>
    <message>
        <source>usage: lumctl info [-c N]
Connects the camera and prints its device report (as LUM&apos;s camera menu writes it).
</source>
        <translation>Использование: lumctl info [-c N]
Подключает камеру и выводит отчёт о ней (такой же, как пишет меню «Камера» программы LUM).
</translation>
    </message>
    <message>
        <source>usage: lumctl get [-c N] [PROPERTY]
Without PROPERTY: one line per property the camera offers: code, name, value name, value code
(tab-separated). With PROPERTY (its name from props.xml or its code, e.g. 0xD013): that line,
then the values the camera offers, one a line (code, name), or its range.
</source>
        <translation>Использование: lumctl get [-c N] [СВОЙСТВО]
Без СВОЙСТВА: по строке на каждое свойство камеры: код, имя, имя значения, код значения
(через табуляцию). Со СВОЙСТВОМ (его имя из props.xml или код, например 0xD013): эта строка,
затем значения, которые предлагает камера, по одному в строке (код, имя), или её диапазон.
</translation>
    </message>
    <message>
        <source>usage: lumctl set [-c N] PROPERTY VALUE
Writes VALUE to PROPERTY and prints the property as `get` does. PROPERTY: its name from
props.xml or its code (0xD013); VALUE: a value name from props.xml or its code (0x1), or for a
range a number. Only values the camera offers are accepted.
</source>
        <translation>Использование: lumctl set [-c N] СВОЙСТВО ЗНАЧЕНИЕ
Записывает ЗНАЧЕНИЕ в СВОЙСТВО и выводит свойство, как `get`. СВОЙСТВО: его имя из
props.xml или код (0xD013); ЗНАЧЕНИЕ: имя значения из props.xml или его код (0x1), а для
диапазона число. Принимаются только значения, которые предлагает камера.
</translation>
    </message>
    <message>
        <source>usage: lumctl preview [-c N] --frames N DIR
Saves N live-view frames (1 to 10000) as JPEG files DIR/Preview#0.jpg, ... (next free names)
and prints each file written.
</source>
        <translation>Использование: lumctl preview [-c N] --frames N ПАПКА
Сохраняет N кадров просмотра (от 1 до 10000) как файлы JPEG ПАПКА/Preview#0.jpg, ... (следующие
свободные имена) и выводит каждый записанный файл.
</translation>
    </message>
    <message>
        <source>the folder %1 cannot be used for frames: %2</source>
        <translation>папку %1 нельзя использовать для кадров: %2</translation>
    </message>
    <message>
        <source>this camera sends no live image</source>
        <translation>эта камера не передаёт изображение для просмотра</translation>
    </message>
    <message>
        <source>the camera&apos;s live view did not start</source>
        <translation>просмотр с камеры не запустился</translation>
    </message>
    <message>
        <source>%1 during live view</source>
        <translation>%1 во время просмотра</translation>
    </message>
    <message>
        <source>no live-view frame from the camera for 10 seconds</source>
        <translation>камера не передала ни одного кадра просмотра за 10 секунд</translation>
    </message>
    <message>
        <source>the frame could not be written to %1: %2</source>
        <translation>не удалось записать кадр в %1: %2</translation>
    </message>
    <message>
        <source>the camera has no property %1</source>
        <translation>у камеры нет свойства %1</translation>
    </message>
    <message>
        <source>the camera has no property %1 (it has: %2)</source>
        <translation>у камеры нет свойства %1 (есть: %2)</translation>
    </message>
    <message>
        <source>%1 is read-only in the camera&apos;s current mode</source>
        <translation>свойство %1 в текущем режиме камеры только для чтения</translation>
    </message>
    <message>
        <source>the camera does not offer %1 for %2; it offers:
%3</source>
        <translation>камера не предлагает значение %1 для свойства %2; она предлагает:
%3</translation>
    </message>
    <message>
        <source>%1 while %2 was being set for %3</source>
        <translation>%1, пока свойству %3 задавалось значение %2</translation>
    </message>
    <message>
        <source>the camera refused %1 for %2</source>
        <translation>камера отказалась принять значение %1 для свойства %2</translation>
    </message>
    <message>
        <source>the camera was disconnected</source>
        <translation>камера отключена</translation>
    </message>
    <message>
        <source>the camera stopped answering</source>
        <translation>камера перестала отвечать</translation>
    </message>
    <message>
        <source>the program folder cannot be used: %1</source>
        <translation>папку программы нельзя использовать: %1</translation>
    </message>
    <message>
        <source>the camera library could not start: %1</source>
        <translation>библиотека управления камерой не запустилась: %1</translation>
    </message>
    <message>
        <source>no camera attached (switch the camera on and plug it in; --virtual-camera attaches a virtual one)</source>
        <translation>камера не подключена (включите камеру и подключите её; --virtual-camera подключает виртуальную)</translation>
    </message>
    <message>
        <source>no camera at index %1: %2 attached (0 to %3, see `lumctl list`)</source>
        <translation>нет камеры с номером %1: подключено камер: %2 (номера от 0 до %3, см. `lumctl list`)</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>это не папка</translation>
    </message>
    <message>
        <source>next picture in %1, %2 left</source>
        <translation>следующий снимок через %1, осталось %2</translation>
    </message>
    <message>
        <source>picture %1 of %2 saved</source>
        <translation>снимок %1 из %2 сохранён</translation>
    </message>
    <message>
        <source>the folder %1 cannot be used for pictures: %2</source>
        <translation>папку %1 нельзя использовать для снимков: %2</translation>
    </message>
    <message>
        <source>stopped; %1 of %2 pictures taken</source>
        <translation>остановлено; снято снимков: %1 из %2</translation>
    </message>
    <message>
        <source>--date-order needs dmy or ymd</source>
        <translation>--date-order требует dmy или ymd</translation>
    </message>
    <message>
        <source>--counter-width needs a number of digits from 0 to %1 (0: no leading zeros)</source>
        <translation>--counter-width требует число цифр от 0 до %1 (0: без ведущих нулей)</translation>
    </message>
    <message>
        <source>--bracket needs 3 or 5 (pictures in each frame&apos;s bracket)</source>
        <translation>--bracket требует 3 или 5 (снимков в брекетинге каждого кадра)</translation>
    </message>
    <message>
        <source>--bracket-step needs a step from 1/3 to 2 EV in thirds: 1/3, 2/3, 1, 1.3, 1.7 or 2</source>
        <translation>--bracket-step требует шаг от 1/3 до 2 EV в третях: 1/3, 2/3, 1, 1.3, 1.7 или 2</translation>
    </message>
    <message>
        <source>--date-order needs --date file or --date folders (split is year, month, day already)</source>
        <translation>--date-order требует --date file или --date folders (split уже идёт по году, месяцу, дню)</translation>
    </message>
    <message>
        <source>--bracket-step needs --bracket 3 or 5</source>
        <translation>--bracket-step требует --bracket 3 или 5</translation>
    </message>
    <message>
        <source>usage: lumctl [--home DIR] [--virtual-camera] COMMAND [OPTIONS]

Commands:
  list                      the cameras, one a line: index, name, bus
  info [-c N]               the device report of a camera
  get [-c N] [PROPERTY]     the camera&apos;s properties with their values, or one property
  set [-c N] PROPERTY VALUE writes a property (names from props.xml, or codes such as 0xD013 0x1)
  shoot [-c N] [--folder DIR] [--prefix P] [--date file|folders|split] [--date-order dmy|ymd]
        [--counter-width N] [--bmp]
                            takes a picture into the next free name; prints the file
  series --frames N --interval SECONDS [shoot options]
                            N pictures, SECONDS between the end of one and the next
  preview [-c N] --frames N DIR
                            saves N live-view frames as JPEG files in DIR

Options for every command:
  --home DIR                program folder (config.ini, main.log, props.xml); also LUM_HOME
  --virtual-camera          attach one virtual camera (LUM_VIRTUAL_CAMERAS=N attaches N)
  -c N, --camera N          the camera at index N of `lumctl list` (0 when not given)
  --help, -h                this text; `lumctl COMMAND --help` for one command

Exit status:
  0    success
  1    any other failure (the camera refused a setting, the program folder is unusable)
  2    bad arguments (also an unknown property or value)
  3    no camera (none attached, or none at the index given)
  4    the camera could not be connected
  5    capture failed (no picture, no live-view frame or no device report from the camera)
  6    not saved (a folder could not be made or a file could not be written)
  130  stopped by Ctrl-C or SIGTERM (the pictures taken so far are kept)
</source>
        <translation>Использование: lumctl [--home ПАПКА] [--virtual-camera] КОМАНДА [ПАРАМЕТРЫ]

Команды:
  list                      камеры, по одной в строке: номер, имя, шина
  info [-c N]               отчёт о камере
  get [-c N] [СВОЙСТВО]     свойства камеры со значениями, или одно свойство
  set [-c N] СВОЙСТВО ЗНАЧЕНИЕ
                            задаёт свойство (имена из props.xml или коды, например 0xD013 0x1)
  shoot [-c N] [--folder ПАПКА] [--prefix P] [--date file|folders|split] [--date-order dmy|ymd]
        [--counter-width N] [--bmp]
                            снимает в следующее свободное имя; выводит файл
  series --frames N --interval СЕКУНДЫ [параметры shoot]
                            N снимков, СЕКУНДЫ между концом одного и следующим
  preview [-c N] --frames N ПАПКА
                            сохраняет N кадров просмотра как файлы JPEG в ПАПКЕ

Параметры для всех команд:
  --home ПАПКА              папка программы (config.ini, main.log, props.xml); также LUM_HOME
  --virtual-camera          подключить одну виртуальную камеру (LUM_VIRTUAL_CAMERAS=N подключает N)
  -c N, --camera N          камера с номером N из `lumctl list` (0, если не указан)
  --help, -h                этот текст; `lumctl КОМАНДА --help` для одной команды

Код завершения:
  0    успех
  1    любая другая ошибка (камера не приняла настройку, папка программы недоступна)
  2    неверные аргументы (также неизвестное свойство или значение)
  3    нет камеры (не подключена или нет камеры с указанным номером)
  4    не удалось подключиться к камере
  5    съемка не удалась (камера не дала снимка, кадра просмотра или отчёта)
  6    не сохранено (не удалось создать папку или записать файл)
  130  остановлено по Ctrl-C или SIGTERM (снятые снимки сохранены)
</translation>
    </message>
    <message>
        <source>usage: lumctl shoot [-c N] [--folder DIR] [--prefix P] [--date file|folders|split]
                   [--date-order dmy|ymd] [--counter-width N] [--bmp]
Takes one picture into the next free name, DIR/P#0.jpg, DIR/P#1.jpg, ... (as LUM&apos;s Shoot),
and prints the file written.
  --folder DIR   the folder (made when missing; the current folder when not given)
  --prefix P     the start of the names (Img when not given; no &quot;/&quot;)
  --date file    the date in the name: P07_05_2024#0.jpg
  --date folders one dated folder: 07_05_2024/P#0.jpg
  --date split   a folder per part: 2024/05/07/P#0.jpg
  --date-order ymd
                 with --date file or folders, the year first, so that names sort by date:
                 P2024_05_07#0.jpg (dmy, the day first, when not given)
  --counter-width N
                 the counter zero-padded to N digits (0 to 9): P#0001.jpg with 4, and
                 P#10000.jpg after P#9999.jpg; 0 (when not given) writes P#0.jpg, P#1.jpg
  --bmp          converted to BMP instead of the camera&apos;s JPEG
</source>
        <translation>Использование: lumctl shoot [-c N] [--folder ПАПКА] [--prefix P] [--date file|folders|split]
                   [--date-order dmy|ymd] [--counter-width N] [--bmp]
Делает один снимок в следующее свободное имя, ПАПКА/P#0.jpg, ПАПКА/P#1.jpg, ... (как «Снять» в LUM),
и выводит записанный файл.
  --folder ПАПКА папка (создаётся, если её нет; без параметра текущая папка)
  --prefix P     начало имён (без параметра Img; без &quot;/&quot;)
  --date file    дата в имени: P07_05_2024#0.jpg
  --date folders одна папка с датой: 07_05_2024/P#0.jpg
  --date split   папка на каждую часть даты: 2024/05/07/P#0.jpg
  --date-order ymd
                 с --date file или folders сначала год, чтобы имена шли по дате:
                 P2024_05_07#0.jpg (без параметра dmy, сначала день)
  --counter-width N
                 номер, дополненный нулями до N цифр (от 0 до 9): P#0001.jpg при 4, и
                 P#10000.jpg после P#9999.jpg; 0 (без параметра) даёт P#0.jpg, P#1.jpg
  --bmp          преобразовать в BMP вместо JPEG камеры
</translation>
    </message>
    <message>
        <source>usage: lumctl series [-c N] --frames N --interval SECONDS [shoot options]
Takes N pictures (1 to 9999) as `shoot` does, the first at once, each next one SECONDS
(0 to 359999) after the previous one was saved (at least one second). Prints each file
written; progress goes to standard error. Ctrl-C stops the series after the picture in
progress, keeping every picture taken (exit status 130).
  --bracket 3|5  each frame is an exposure bracket of 3 or 5 pictures under one number, at
                 the camera&apos;s compensation, then below and above it by the step:
                 P#0_0EV.jpg, P#0_-1EV.jpg, P#0_+1EV.jpg; the compensation is set back after
                 each bracket
  --bracket-step STEP
                 the step in EV, 1/3 to 2 in thirds: 1/3, 2/3, 1, 1.3, 1.7, 2 (1 when not given)
</source>
        <translation>Использование: lumctl series [-c N] --frames N --interval СЕКУНДЫ [параметры shoot]
Делает N снимков (от 1 до 9999), как `shoot`: первый сразу, каждый следующий через СЕКУНДЫ
(от 0 до 359999) после сохранения предыдущего (не меньше секунды). Выводит каждый записанный
файл; ход съемки выводится в стандартный поток ошибок. Ctrl-C останавливает серию после
текущего снимка и сохраняет все снятые снимки (код завершения 130).
  --bracket 3|5  каждый кадр — брекетинг экспозиции из 3 или 5 снимков под одним номером:
                 при экспокоррекции камеры, затем ниже и выше её на шаг:
                 P#0_0EV.jpg, P#0_-1EV.jpg, P#0_+1EV.jpg; после каждого брекетинга
                 экспокоррекция возвращается
  --bracket-step ШАГ
                 шаг в EV, от 1/3 до 2 в третях: 1/3, 2/3, 1, 1.3, 1.7, 2 (без параметра 1)
</translation>
    </message>
</context>
</TS>
