SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- A second level and a user of it beside the administrator, so that the
-- level editor and the rights of a level can be tried: level 02, the cash
-- desk, may log in and out, change his password, look at the items and
-- make and edit retail sales and returns; nothing else. As in the other demo
-- files, rows already present are left as they are.
--
-- The user's password is not here: `scripts/db setup` draws one, as it does
-- for admin, and prints it once.
INSERT IGNORE INTO tuserlevel (userlevel_id, menu, ket_level, status)
SELECT '02', menu_id, 'Kasir', '1' FROM tmenu
 WHERE menu IN ('file1', 'login1', 'logout1', 'rubahpassword1',
                'master1', 'barang1',
                'penjualan1', 'penjualanretail1', 'penjualanretailbuat1', 'penjualanretailedit1',
                'returjualretail1', 'returjualretailbuat1', 'returjualretailedit1');

-- Not an administrator; IpLogin '*': any PC.
INSERT IGNORE INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin, GroupArea)
VALUES ('kasir', 'Kasir Toko', NULL, '02', 'N', 'AREA 01', '*', '');
