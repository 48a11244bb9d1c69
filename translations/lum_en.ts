<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>LUM</name>
    <message>
        <source>Невозможно удалить профиль </source>
        <translation>Cannot delete the profile </translation>
    </message>
    <message>
        <source>Профиль с таким именем уже существует, перезаписать?</source>
        <translation>A profile of this name already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>Невозможно сохранить профиль.</source>
        <translation>Cannot save the profile.</translation>
    </message>
    <message>
        <source>Имя не задано либо содержит недопустимые символы.</source>
        <translation>The name is empty or contains characters that are not allowed.</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить профиль </source>
        <translation>Do you really want to delete the profile </translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Не подключена камера!
Невозможно сохранить пустые настройки!</source>
        <translation>No camera connected!
Empty settings cannot be saved!</translation>
    </message>
    <message>
        <source>Выберите папку для хранения снимков.</source>
        <translation>Choose the folder for the pictures.</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите выключить компьютер после завершения автосъемки?</source>
        <translation>Are you sure you want to shut the computer down when the timed series ends?</translation>
    </message>
    <message>
        <source>Подготовка к съемке</source>
        <translation>Preparing to shoot</translation>
    </message>
    <message>
        <source>Ожидание данных с устройства</source>
        <translation>Waiting for data from the device</translation>
    </message>
    <message>
        <source>Не удалось сделать снимок.
Проверьте соединение с камерой</source>
        <translation>The picture could not be taken.
Check the connection to the camera</translation>
    </message>
    <message>
        <source>Идет автосъемка...</source>
        <translation>Timed series running...</translation>
    </message>
    <message>
        <source>Идет автосъемка. Остановить её? Снятые снимки сохранены.</source>
        <translation>A timed series is running. Stop it? The pictures taken are saved.</translation>
    </message>
    <message>
        <source>Идет автосъемка. Остановить её и закрыть программу? Снятые снимки сохранены.</source>
        <translation>A timed series is running. Stop it and close the program? The pictures taken are saved.</translation>
    </message>
    <message>
        <source>Папки %1 нет. Создать её?</source>
        <translation>The folder %1 does not exist. Create it?</translation>
    </message>
    <message>
        <source>В папку %1 нельзя записывать снимки.</source>
        <translation>Pictures cannot be written to the folder %1.</translation>
    </message>
    <message>
        <source>Не удалось создать папку для снимка: </source>
        <translation>Could not create the folder for the picture: </translation>
    </message>
    <message>
        <source>Не удалось подобрать свободное имя файла для снимка.</source>
        <translation>Could not find a free file name for the picture.</translation>
    </message>
    <message>
        <source>Не удалось создать временный файл для снимка.</source>
        <translation>Could not create a temporary file for the picture.</translation>
    </message>
    <message>
        <source>Не удалось сохранить снимок в файл </source>
        <translation>Could not save the picture to the file </translation>
    </message>
    <message>
        <source>Снимок остался во временном файле </source>
        <translation>The picture is still in the temporary file </translation>
    </message>
    <message>
        <source>Не удалось записать снимок во временный файл </source>
        <translation>Could not write the picture to the temporary file </translation>
    </message>
    <message>
        <source>Нет места в папке </source>
        <translation>No room in the folder </translation>
    </message>
    <message>
        <source>Снимок не удалось преобразовать в BMP.</source>
        <translation>The picture could not be converted to BMP.</translation>
    </message>
    <message>
        <source>Автосъемка остановлена: снимок не удалось сохранить.
Сохранено снимков: %1, в папке %2.
Несохраненный снимок остался во временном файле.</source>
        <translation>Timed series stopped: a picture could not be saved.
Pictures saved: %1, in the folder %2.
The unsaved picture is still in a temporary file.</translation>
    </message>
    <message>
        <source>Камера отключена, ожидание</source>
        <translation>Camera disconnected, waiting</translation>
    </message>
    <message>
        <source>Автосъемка остановлена: камера не подключилась за %1 мин %2 с.
Сохранено снимков: %3, в папке %4.</source>
        <translation>Timed series stopped: the camera did not come back within %1 min %2 s.
Pictures saved: %3, in the folder %4.</translation>
    </message>
    <message>
        <source>Открыть последний снимок</source>
        <translation>Open the last picture</translation>
    </message>
    <message>
        <source>Открыть папку снимков</source>
        <translation>Open the pictures folder</translation>
    </message>
    <message>
        <source>Снимок %1 не найден: его переместили или удалили.</source>
        <translation>The picture %1 was not found: it was moved or deleted.</translation>
    </message>
    <message>
        <source>Не удалось открыть снимок: на рабочем столе нет программы для просмотра изображений.
Снимок: %1</source>
        <translation>Could not open the picture: the desktop has no program to view images.
Picture: %1</translation>
    </message>
    <message>
        <source>Не удалось открыть папку: на рабочем столе нет файлового менеджера.
Папка: %1</source>
        <translation>Could not open the folder: the desktop has no file manager.
Folder: %1</translation>
    </message>
    <message>
        <source>Программа Korvel Lumetra уже запущена.</source>
        <translation>Korvel Lumetra is already running.</translation>
    </message>
    <message>
        <source>Не удалось запустить приложение.</source>
        <translation>Could not start the program.</translation>
    </message>
    <message>
        <source>Ошибка инициализации библиотеки управления камерой.</source>
        <translation>The camera control library could not be initialised.</translation>
    </message>
    <message>
        <source>Не удалось подключиться к устройству.</source>
        <translation>Could not connect to the device.</translation>
    </message>
    <message>
        <source>Устройство не отвечает на запросы</source>
        <translation>The device does not answer</translation>
    </message>
    <message>
        <source>Нет прав на доступ к устройству камеры </source>
        <translation>No permission to use the camera device </translation>
    </message>
    <message>
        <source>. Установите правило udev из комплекта программы (udev/70-lum-powershot.rules, см. раздел «Real cameras» в README) и подключите камеру заново.</source>
        <translation>. Install the udev rule that comes with the program (udev/70-lum-powershot.rules, see the section “Real cameras” of the README) and plug the camera in again.</translation>
    </message>
    <message>
        <source>Камера занята другой программой</source>
        <translation>The camera is held by another program</translation>
    </message>
    <message>
        <source>. Обычно её держит монитор томов рабочего стола (gvfs): освободите камеру командой «gio mount -s gphoto2» или закройте программу, которая с ней работает, и подключите камеру заново.</source>
        <translation>. Usually the desktop’s volume monitor (gvfs) holds it: release the camera with “gio mount -s gphoto2”, or close the program that uses it, and plug the camera in again.</translation>
    </message>
    <message>
        <source>Эта камера не поддерживает дистанционное управление.</source>
        <translation>This camera does not support remote control.</translation>
    </message>
    <message>
        <source>Невозможно начать просмотр.</source>
        <translation>Cannot start the live view.</translation>
    </message>
    <message>
        <source>Не подключена камера.</source>
        <translation>No camera connected.</translation>
    </message>
    <message>
        <source>Невозможно сделать снимок.</source>
        <translation>Cannot take a picture.</translation>
    </message>
    <message>
        <source>Нет подключенных камер</source>
        <translation>No cameras connected</translation>
    </message>
    <message>
        <source>Камера не отвечает: </source>
        <translation>The camera does not answer: </translation>
    </message>
    <message>
        <source>
Выключите камеру и включите её снова или подключите её заново.</source>
        <translation>
Switch the camera off and on again, or plug it in again.</translation>
    </message>
    <message>
        <source>Камера отключена: </source>
        <translation>Camera disconnected: </translation>
    </message>
    <message>
        <source>Эта камера не передаёт изображение для просмотра.</source>
        <translation>This camera sends no picture for the live view.</translation>
    </message>
    <message>
        <source>Эта камера не выполняет автонастройку по команде.</source>
        <translation>This camera does not adjust itself on request.</translation>
    </message>
    <message>
        <source>Камера фокусируется…</source>
        <translation>The camera is focusing…</translation>
    </message>
    <message>
        <source>Камера настраивает экспозицию и баланс белого…</source>
        <translation>The camera is adjusting exposure and white balance…</translation>
    </message>
    <message>
        <source>Камера настраивает экспозицию, фокус и баланс белого…</source>
        <translation>The camera is adjusting exposure, focus and white balance…</translation>
    </message>
    <message>
        <source>Готово.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Камера не выполнила автонастройку.</source>
        <translation>The camera did not adjust itself.</translation>
    </message>
    <message>
        <source>Лупа фокусировки 2×</source>
        <translation>Focus magnifier 2×</translation>
    </message>
    <message>
        <source>Лупа фокусировки 4×</source>
        <translation>Focus magnifier 4×</translation>
    </message>
    <message>
        <source>Лупа %1×</source>
        <translation>Magnifier %1×</translation>
    </message>
    <message>
        <source>У камеры садится батарейка.
</source>
        <translation>The camera’s battery is running low.
</translation>
    </message>
    <message>
        <source> Уровень заряда: </source>
        <translation> Charge level: </translation>
    </message>
    <message>
        <source>Ошибка:</source>
        <translation>Error:</translation>
    </message>
    <message>
        <source>Причина:</source>
        <translation>Reason:</translation>
    </message>
    <message>
        <source>Не удалось изменить настройку камеры.</source>
        <translation>Could not change the camera setting.</translation>
    </message>
    <message>
        <source>Не удалось обновить список камер.</source>
        <translation>Could not update the camera list.</translation>
    </message>
    <message>
        <source>Не удалось записать отчёт о камере.</source>
        <translation>Could not write the camera report.</translation>
    </message>
    <message>
        <source>Не удалось открыть редактор определений свойств.</source>
        <translation>Could not open the property definitions editor.</translation>
    </message>
    <message>
        <source>Не удалось выполнить автонастройку камеры.</source>
        <translation>Could not run the camera’s automatic adjustment.</translation>
    </message>
    <message>
        <source>Не удалось проверить, не запущена ли программа уже.</source>
        <translation>Could not check whether the program is already running.</translation>
    </message>
    <message>
        <source>Неизвестная ошибка.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>Папка программы недоступна: </source>
        <translation>The program folder cannot be used: </translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки программы.</source>
        <translation>Could not save the program settings.</translation>
    </message>
    <message>
        <source>Не будут сохранены настройки программы (config.ini), журнал (%1) и профили (Profiles).</source>
        <translation>The program settings (config.ini), the log (%1) and the profiles (Profiles) will not be saved.</translation>
    </message>
    <message>
        <source>Папка программы недоступна для записи: </source>
        <translation>The program folder cannot be written: </translation>
    </message>
    <message>
        <source> недоступен для записи.</source>
        <translation> cannot be written.</translation>
    </message>
    <message>
        <source> больше 1 МБ: файл настроек такого размера не читается.</source>
        <translation> is larger than 1 MB: a settings file of that size is not read.</translation>
    </message>
    <message>
        <source>Съемка следующего через</source>
        <translation>Next picture in</translation>
    </message>
    <message>
        <source>Осталось кадров</source>
        <translation>Frames left</translation>
    </message>
    <message>
        <source>Нажмите &quot;Отмена&quot;, чтобы прервать съемку</source>
        <translation>Press &quot;Cancel&quot; to stop the series</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Используемая фотокамера:</source>
        <translation>Camera in use:</translation>
    </message>
    <message>
        <source>Качество изображения </source>
        <translation>Image quality </translation>
    </message>
    <message>
        <source>Размер изображения </source>
        <translation>Image size </translation>
    </message>
    <message>
        <source>Режим вспышки</source>
        <translation>Flash mode</translation>
    </message>
    <message>
        <source>Коррекция вспышки</source>
        <translation>Flash compensation</translation>
    </message>
    <message>
        <source>Режим экспозиции</source>
        <translation>Exposure mode</translation>
    </message>
    <message>
        <source>Коррекция экспозиции</source>
        <translation>Exposure compensation</translation>
    </message>
    <message>
        <source>Значение выдержки (TV)</source>
        <translation>Shutter speed (TV)</translation>
    </message>
    <message>
        <source>Значение диафрагмы (AV)</source>
        <translation>Aperture (AV)</translation>
    </message>
    <message>
        <source>Баланс белого</source>
        <translation>White balance</translation>
    </message>
    <message>
        <source>Фотоэффект</source>
        <translation>Photo effect</translation>
    </message>
    <message>
        <source>Точка фокусирования</source>
        <translation>Focus point</translation>
    </message>
    <message>
        <source>Режим фокусирования</source>
        <translation>Focus mode</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Подсветка</source>
        <translation>AF assist light</translation>
    </message>
    <message>
        <source>Настройки камеры</source>
        <translation>Camera settings</translation>
    </message>
    <message>
        <source> Настройки </source>
        <translation> Settings </translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Параметры автоматического сохранения</source>
        <translation>Automatic saving</translation>
    </message>
    <message>
        <source>Использовать</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>в имени</source>
        <translation>in the name of the</translation>
    </message>
    <message>
        <source>                                   </source>
        <translation>                                   </translation>
    </message>
    <message>
        <source>Интервал</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>После съёмки</source>
        <translation>After the series</translation>
    </message>
    <message>
        <source>Использовать диалог сохранения при каждом снимке</source>
        <translation>Use the save dialog for every picture</translation>
    </message>
    <message>
        <source>Путь сохранения:</source>
        <translation>Save path:</translation>
    </message>
    <message>
        <source>Обзор</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Начало имени файла:</source>
        <translation>File name prefix:</translation>
    </message>
    <message>
        <source>Формат сохранения:</source>
        <translation>Save format:</translation>
    </message>
    <message>
        <source>день</source>
        <translation>day</translation>
    </message>
    <message>
        <source>месяц</source>
        <translation>month</translation>
    </message>
    <message>
        <source>год</source>
        <translation>year</translation>
    </message>
    <message>
        <source>файла</source>
        <translation>file</translation>
    </message>
    <message>
        <source>каталога</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>разделить</source>
        <translation>separate</translation>
    </message>
    <message>
        <source>Автоматическая съёмка</source>
        <translation>Timed series</translation>
    </message>
    <message>
        <source>Число кадров:</source>
        <translation>Frames:</translation>
    </message>
    <message>
        <source>часы:</source>
        <translation>hours:</translation>
    </message>
    <message>
        <source>минуты:</source>
        <translation>minutes:</translation>
    </message>
    <message>
        <source>секунды:</source>
        <translation>seconds:</translation>
    </message>
    <message>
        <source>открыть папку с файлами</source>
        <translation>open the pictures folder</translation>
    </message>
    <message>
        <source>завершить приложение</source>
        <translation>close the program</translation>
    </message>
    <message>
        <source>выключить компьютер</source>
        <translation>shut the computer down</translation>
    </message>
    <message>
        <source>ничего не делать</source>
        <translation>do nothing</translation>
    </message>
    <message>
        <source>Параметры сохранения</source>
        <translation>Save parameters</translation>
    </message>
    <message>
        <source>Снять</source>
        <translation>Shoot</translation>
    </message>
    <message>
        <source>Обновить фокус</source>
        <translation>Refocus</translation>
    </message>
    <message>
        <source>Корректировать цвет</source>
        <translation>Correct colour</translation>
    </message>
    <message>
        <source>&amp;Камера</source>
        <translation>&amp;Camera</translation>
    </message>
    <message>
        <source>Профили</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>Автоэкспозиция, фокус и баланс белого</source>
        <translation>Auto exposure, focus and white balance</translation>
    </message>
    <message>
        <source>Автофокус</source>
        <translation>Autofocus</translation>
    </message>
    <message>
        <source>Отчёт о камере (info.txt)</source>
        <translation>Camera report (info.txt)</translation>
    </message>
    <message>
        <source>Определения свойств…</source>
        <translation>Property definitions…</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Гистограмма</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>Сетка (правило третей)</source>
        <translation>Grid (rule of thirds)</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Снять (Пробел, Ctrl+K)</source>
        <translation>Shoot (Space, Ctrl+K)</translation>
    </message>
    <message>
        <source>Показать или скрыть настройки (Ctrl+,)</source>
        <translation>Show or hide the settings (Ctrl+,)</translation>
    </message>
    <message>
        <source>Сохранить текущие настройки в профиле под именем:</source>
        <translation>Save the current settings in the profile named:</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Создан:</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>Изменён:</source>
        <translation>Modified:</translation>
    </message>
    <message>
        <source>Брекетинг экспозиции</source>
        <translation>Exposure bracketing</translation>
    </message>
    <message>
        <source>каждый кадр серии</source>
        <translation>each frame</translation>
    </message>
    <message>
        <source>снимков:</source>
        <translation>pictures:</translation>
    </message>
    <message>
        <source>шаг:</source>
        <translation>step</translation>
    </message>
    <message>
        <source>Брекетинг экспозиции невозможен</source>
        <translation>Exposure bracketing is not possible</translation>
    </message>
    <message>
        <source>Камера не сообщает экспокоррекцию.</source>
        <translation>The camera does not report its exposure compensation.</translation>
    </message>
    <message>
        <source>В этом режиме камера не меняет экспокоррекцию.</source>
        <translation>In this mode the camera does not change its exposure compensation.</translation>
    </message>
    <message>
        <source>Не удалось вернуть экспокоррекцию камеры к прежнему значению </source>
        <translation>Could not set the camera&apos;s exposure compensation back to </translation>
    </message>
    <message>
        <source>Камера не предлагает экспокоррекцию %1: брекетинг не помещается вокруг %2.</source>
        <translation>The camera does not offer the exposure compensation %1: the bracket does not fit around %2.</translation>
    </message>
    <message>
        <source>Экспокоррекция камеры %1 не кратна 1/3 EV.</source>
        <translation>The camera&apos;s exposure compensation %1 is not a multiple of 1/3 EV.</translation>
    </message>
    <message>
        <source>Камера не приняла экспокоррекцию %1.</source>
        <translation>The camera did not accept the exposure compensation %1.</translation>
    </message>
    <message>
        <source>Имена снимков</source>
        <translation>Picture names</translation>
    </message>
    <message>
        <source>Цифр в номере:</source>
        <translation>Counter digits:</translation>
    </message>
    <message>
        <source>авто</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>Дата:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>день_месяц_год</source>
        <translation>day_month_year</translation>
    </message>
    <message>
        <source>год_месяц_день</source>
        <translation>year_month_day</translation>
    </message>
    <message>
        <source>Следующий файл:</source>
        <translation>Next file:</translation>
    </message>
    <message>
        <source>Открыть в программе просмотра</source>
        <translation>Open in the picture viewer</translation>
    </message>
    <message>
        <source>Показывать каждый снимок</source>
        <translation>Show each picture</translation>
    </message>
    <message>
        <source>Просмотр в отдельном окне</source>
        <translation>Review in a separate window</translation>
    </message>
    <message>
        <source>Просмотр снимка</source>
        <translation>Picture review</translation>
    </message>
    <message>
        <source>← → — предыдущий и следующий снимок папки, F — вписать, Z или двойной щелчок — 100 %, кнопка мыши — 100 % вокруг точки, 1–5 — оценка, 0 — без оценки, Delete — в корзину, Esc — к живому изображению</source>
        <translation>← → — previous and next picture of the folder, F — fit, Z or double-click — 100 %, mouse button — 100 % around the point, 1–5 — rating, 0 — no rating, Delete — to the trash, Esc — back to live view</translation>
    </message>
    <message>
        <source>Загрузка снимка…</source>
        <translation>Loading the picture…</translation>
    </message>
    <message>
        <source>Этот файл — не снимок JPEG или BMP.</source>
        <translation>This file is not a JPEG or BMP picture.</translation>
    </message>
    <message>
        <source>Снимок повреждён: файл записан не полностью.</source>
        <translation>The picture is damaged: the file was not written completely.</translation>
    </message>
    <message>
        <source>Снимок повреждён: его не удалось прочитать.</source>
        <translation>The picture is damaged: it could not be read.</translation>
    </message>
    <message>
        <source>Файл слишком велик для просмотра.</source>
        <translation>The file is too large to review.</translation>
    </message>
    <message>
        <source>В папке больше нет снимков.</source>
        <translation>There are no more pictures in the folder.</translation>
    </message>
    <message>
        <source>Снимок слишком велик для просмотра: %1 × %2 точек.</source>
        <translation>The picture is too large to review: %1 × %2 pixels.</translation>
    </message>
    <message>
        <source>Снимок не удалось открыть: %1</source>
        <translation>The picture could not be opened: %1</translation>
    </message>
    <message>
        <source>Переместить снимок %1 в корзину?</source>
        <translation>Move the picture %1 to the trash?</translation>
    </message>
    <message>
        <source>Снимок %1 не удалось переместить в корзину: %2
Файл остался на месте.</source>
        <translation>The picture %1 could not be moved to the trash: %2
The file stays where it was.</translation>
    </message>
    <message>
        <source>Файл оценки %1 не удалось переместить в корзину вместе со снимком: %2</source>
        <translation>The rating file %1 could not be moved to the trash with the picture: %2</translation>
    </message>
    <message>
        <source>на его файловой системе (%1) нет корзины, в которую можно записать</source>
        <translation>its file system (%1) has no trash that can be written to</translation>
    </message>
    <message>
        <source>в корзине не нашлось свободного имени</source>
        <translation>the trash has no free name</translation>
    </message>
    <message>
        <source>Оценку не удалось записать в файл %1: %2</source>
        <translation>The rating could not be written to the file %1: %2</translation>
    </message>
    <message>
        <source>файл не читается как XMP, он оставлен без изменений</source>
        <translation>the file does not read as XMP; it was left unchanged</translation>
    </message>
    <message>
        <source>в файле нет описания RDF, куда можно записать оценку, он оставлен без изменений</source>
        <translation>the file has no RDF description to write the rating in; it was left unchanged</translation>
    </message>
    <message>
        <source>файл слишком велик, он оставлен без изменений</source>
        <translation>the file is too large; it was left unchanged</translation>
    </message>
    <message>
        <source>это не обычный файл, он оставлен без изменений</source>
        <translation>it is not a regular file; it was left unchanged</translation>
    </message>
    <message>
        <source>шаг зума %1</source>
        <translation>zoom step %1</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 мм</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>1 с</source>
        <translation>1 s</translation>
    </message>
    <message>
        <source>15 с</source>
        <translation>15 s</translation>
    </message>
    <message>
        <source>30 с</source>
        <translation>30 s</translation>
    </message>
    <message>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Авто (P)</source>
        <translation>Auto (P)</translation>
    </message>
    <message>
        <source>Авто (однократно)</source>
        <translation>Auto (once)</translation>
    </message>
    <message>
        <source>Авто с уменьшением красных глаз</source>
        <translation>Auto with red-eye reduction</translation>
    </message>
    <message>
        <source>Автофокус (макро)</source>
        <translation>Autofocus (macro)</translation>
    </message>
    <message>
        <source>Без потерь</source>
        <translation>Lossless</translation>
    </message>
    <message>
        <source>Бесконечность</source>
        <translation>Infinity</translation>
    </message>
    <message>
        <source>Большой</source>
        <translation>Large</translation>
    </message>
    <message>
        <source>В центре</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Включена</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Включена с уменьшением красных глаз</source>
        <translation>On with red-eye reduction</translation>
    </message>
    <message>
        <source>Внешняя синхронизация</source>
        <translation>External sync</translation>
    </message>
    <message>
        <source>Вспышка</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>Выдержка (Tv)</source>
        <translation>Shutter speed (Tv)</translation>
    </message>
    <message>
        <source>Выключен</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Выключена</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Высокое</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Диафрагма (Av)</source>
        <translation>Aperture (Av)</translation>
    </message>
    <message>
        <source>Динамичная программа</source>
        <translation>Action program</translation>
    </message>
    <message>
        <source>Дневной свет</source>
        <translation>Daylight</translation>
    </message>
    <message>
        <source>Замер экспозиции</source>
        <translation>Metering</translation>
    </message>
    <message>
        <source>Зум</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Качество</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Лампы дневного света</source>
        <translation>Fluorescent</translation>
    </message>
    <message>
        <source>Лампы дневного света H</source>
        <translation>Fluorescent H</translation>
    </message>
    <message>
        <source>Лампы накаливания</source>
        <translation>Tungsten</translation>
    </message>
    <message>
        <source>Макро</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>Маленький</source>
        <translation>Small</translation>
    </message>
    <message>
        <source>Медленная синхронизация</source>
        <translation>Slow sync</translation>
    </message>
    <message>
        <source>Многоточечный</source>
        <translation>Multi-spot</translation>
    </message>
    <message>
        <source>Мягкий</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Наилучшее</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>Нейтральный</source>
        <translation>Neutral</translation>
    </message>
    <message>
        <source>Несколько точек (авто)</source>
        <translation>Several points (auto)</translation>
    </message>
    <message>
        <source>Несколько точек (вручную)</source>
        <translation>Several points (manual)</translation>
    </message>
    <message>
        <source>Облачно</source>
        <translation>Cloudy</translation>
    </message>
    <message>
        <source>Обычное</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Оценочный</source>
        <translation>Evaluative</translation>
    </message>
    <message>
        <source>Подсветка автофокуса</source>
        <translation>AF assist light</translation>
    </message>
    <message>
        <source>Портрет</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Приоритет выдержки (Tv)</source>
        <translation>Shutter priority (Tv)</translation>
    </message>
    <message>
        <source>Приоритет диафрагмы (Av)</source>
        <translation>Aperture priority (Av)</translation>
    </message>
    <message>
        <source>Программа (P)</source>
        <translation>Program (P)</translation>
    </message>
    <message>
        <source>Размер снимка</source>
        <translation>Image size</translation>
    </message>
    <message>
        <source>Режим съёмки</source>
        <translation>Shooting mode</translation>
    </message>
    <message>
        <source>Ручная фокусировка</source>
        <translation>Manual focus</translation>
    </message>
    <message>
        <source>Ручной</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Ручной (M)</source>
        <translation>Manual (M)</translation>
    </message>
    <message>
        <source>Ручной 1</source>
        <translation>Manual 1</translation>
    </message>
    <message>
        <source>Ручной 2</source>
        <translation>Manual 2</translation>
    </message>
    <message>
        <source>Сепия</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>Слева</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Справа</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Средний 1</source>
        <translation>Medium 1</translation>
    </message>
    <message>
        <source>Средний 2</source>
        <translation>Medium 2</translation>
    </message>
    <message>
        <source>Средний 3</source>
        <translation>Medium 3</translation>
    </message>
    <message>
        <source>Супермакро</source>
        <translation>Super macro</translation>
    </message>
    <message>
        <source>Творческая программа</source>
        <translation>Creative program</translation>
    </message>
    <message>
        <source>Точечный</source>
        <translation>Spot</translation>
    </message>
    <message>
        <source>Точечный (центр)</source>
        <translation>Spot (centre)</translation>
    </message>
    <message>
        <source>Точка фокусировки</source>
        <translation>Focus point</translation>
    </message>
    <message>
        <source>Уменьшение эффекта красных глаз</source>
        <translation>Red-eye reduction</translation>
    </message>
    <message>
        <source>Усреднённый</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Фокусировка</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Цветовая температура</source>
        <translation>Colour temperature</translation>
    </message>
    <message>
        <source>Центр (авто)</source>
        <translation>Centre (auto)</translation>
    </message>
    <message>
        <source>Центр (вручную)</source>
        <translation>Centre (manual)</translation>
    </message>
    <message>
        <source>Центровзвешенный</source>
        <translation>Centre-weighted</translation>
    </message>
    <message>
        <source>Чувствительность ISO</source>
        <translation>ISO speed</translation>
    </message>
    <message>
        <source>Чёрно-белый</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Экономичное</source>
        <translation>Economy</translation>
    </message>
    <message>
        <source>Экспокоррекция</source>
        <translation>Exposure compensation</translation>
    </message>
    <message>
        <source>Яркий</source>
        <translation>Vivid</translation>
    </message>
</context>
</TS>
